#include "state/Secrets.h"

#include "tests/support/ClientRegistry.h"

#include <gtest/gtest.h>

using autool::decodedBase64;
using autool::Secrets;

namespace
{
autool::RegistryKey treeWith(const wchar_t* name, const std::wstring& text)
{
    autool::RegistryValue value;
    value.name = name;
    value.type = REG_SZ;
    const auto* const bytes = reinterpret_cast<const BYTE*>(text.c_str());
    value.data.assign(bytes, bytes + (text.size() + 1) * sizeof(wchar_t));
    autool::RegistryKey network;
    network.name = L"Network";
    network.values = {value};
    autool::RegistryKey tree;
    tree.keys = {network};
    return tree;
}

const wchar_t kStored[] = L"cHJveHl1c2VyOnMzY3ImdCBwYXNz"; // proxyuser:s3cr&t pass

TEST(Base64Text, IsDecoded)
{
    EXPECT_EQ("proxyuser:s3cr&t pass", decodedBase64("cHJveHl1c2VyOnMzY3ImdCBwYXNz"));
    EXPECT_EQ("a", decodedBase64("YQ=="));
    EXPECT_EQ("", decodedBase64("no base64!"));
}

TEST(SecretNames, AreKnownInAnyCase)
{
    for (const wchar_t* const name : {L"ProxyAuthorization", L"serverauthorization", L"MyPassword", L"CredentialsOld"})
        EXPECT_TRUE(Secrets::isSecretName(name));
    for (const wchar_t* const name : {L"ProxyFirewallAddress", L"TestCID", L"Path", L""})
        EXPECT_FALSE(Secrets::isSecretName(name));
}

TEST(SecretTexts, AreHiddenInEveryForm)
{
    const Secrets secrets(treeWith(L"ProxyAuthorization", kStored));
    for (const char* const form : {"cHJveHl1c2VyOnMzY3ImdCBwYXNz", "proxyuser:s3cr&t pass", "proxyuser", "s3cr&t pass",
                                   "s3cr&amp;t pass", "s3cr%26t%20pass"})
        EXPECT_EQ("x (hidden) y", secrets.mask(std::string("x ") + form + " y")) << form;
    EXPECT_EQ("nothing here", secrets.mask("nothing here"));
}

TEST(SecretTexts, AreHiddenInUtf16)
{
    const Secrets secrets(treeWith(L"ProxyAuthorization", kStored));
    const std::wstring wide = L"<a>s3cr&t pass</a>";
    const std::string bytes(reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(wchar_t));
    const std::string masked = secrets.maskBytes(bytes);
    EXPECT_TRUE(secrets.appearIn(bytes));
    const std::wstring expected = L"<a>(hidden)</a>";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(expected.data()), expected.size() * sizeof(wchar_t)), masked);
}

TEST(SecretTexts, ThatAreShortAreHiddenAsWordsOnly)
{
    const Secrets secrets(treeWith(L"ServerAuthorization", L"Ym9iOng=")); // bob:x
    EXPECT_EQ("(hidden), a box and xx, (hidden)", secrets.mask("bob, a box and xx, x"));
}

TEST(SecretTexts, InFrontOfAnAddressAreHidden)
{
    const Secrets none;
    EXPECT_EQ("http://(hidden)@server/page", none.mask("http://user:word@server/page"));
    EXPECT_EQ("http://(hidden)@server", none.mask("http://user@server"));
    EXPECT_EQ("(hidden)@proxy:8080", none.mask("user:word@proxy:8080"));
    EXPECT_EQ("write to a@b.example", none.mask("write to a@b.example"));
    EXPECT_EQ("@", none.mask("@"));
}
} // namespace

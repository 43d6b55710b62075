#include "filetransfer/Url.h"

#include <gtest/gtest.h>

using filetransfer::parseUrl;
using filetransfer::Scheme;
using filetransfer::Url;

namespace
{
struct NetworkRow
{
    const char* text;
    Scheme scheme;
    const char* host;
    unsigned short port;
    const char* object;
    const char* user;
    const char* password;
};
} // namespace

TEST(Url, NetworkAddressesAreTakenApart)
{
    const NetworkRow rows[] = {
        {"http://host", Scheme::http, "host", 80, "/", "", ""},
        {"http://host:8080/a/b?c=d", Scheme::http, "host", 8080, "/a/b?c=d", "", ""},
        {"http://host:/a", Scheme::http, "host", 80, "/a", "", ""},
        {"HTTPS://Host/", Scheme::https, "Host", 443, "/", "", ""},
        {"https://host?q", Scheme::https, "host", 443, "/?q", "", ""},
        {"http://me:a%40b@host/x", Scheme::http, "host", 80, "/x", "me", "a@b"},
        {"http://me@host/x@y", Scheme::http, "host", 80, "/x@y", "me", ""},
        {"http://[::1]:81/x", Scheme::http, "[::1]", 81, "/x", "", ""},
        {"http://host/a b%20c", Scheme::http, "host", 80, "/a%20b%20c", "", ""},
        {"ftp://host/dir/a%20b.cab", Scheme::ftp, "host", 21, "dir/a b.cab", "", ""},
        {"FTP://depot:80/dir/p.cab?x=1", Scheme::ftp, "depot", 80, "dir/p.cab", "", ""},
        {"ftp://host/%2Fetc/f", Scheme::ftp, "host", 21, "/etc/f", "", ""},
    };
    for (const NetworkRow& row : rows)
    {
        Url url;
        ASSERT_EQ(0, parseUrl(row.text, url)) << row.text;
        EXPECT_EQ(row.scheme, url.scheme) << row.text;
        EXPECT_EQ(row.host, url.host) << row.text;
        EXPECT_EQ(row.port, url.port) << row.text;
        EXPECT_EQ(row.object, url.object) << row.text;
        EXPECT_EQ(row.user, url.user) << row.text;
        EXPECT_EQ(row.password, url.password) << row.text;
    }
}

TEST(Url, FileAddressesBecomePaths)
{
    const std::pair<const char*, const char*> rows[] = {
        {"file:///C:/dir/f.xml", "C:\\dir\\f.xml"},
        {"file://C:/dir/f.xml", "C:\\dir\\f.xml"},
        {"file:C:/dir/f.xml", "C:\\dir\\f.xml"},
        {"file:///C|/dir/f.xml", "C:\\dir\\f.xml"},
        {"file://server/share/f.xml", "\\\\server\\share\\f.xml"},
        {"file:////server/share/f.xml", "\\\\server\\share\\f.xml"},
        {"FILE://server\\share\\f.xml", "\\\\server\\share\\f.xml"},
        {"file:///dir/f.xml", "\\dir\\f.xml"},
        {"file://localhost/dir/f.xml", "\\dir\\f.xml"},
        {"file://localhost//./pipe/x", "\\.\\pipe\\x"}, // below the drive's root: a device takes two backslashes
    };
    for (const auto& [text, path] : rows)
    {
        Url url;
        ASSERT_EQ(0, parseUrl(text, url)) << text;
        EXPECT_EQ(Scheme::file, url.scheme);
        EXPECT_EQ(path, url.object) << text;
    }
}

TEST(Url, TheTextOfAnHttpAddressLeavesTheUserOut)
{
    Url url;
    ASSERT_EQ(0, parseUrl("https://me:secret@host/a?b", url));
    EXPECT_EQ("https://host:443/a?b", url.text());
}

TEST(Url, TheHostNameOfAnIpv6AddressHasNoBrackets)
{
    Url url;
    ASSERT_EQ(0, parseUrl("http://[fe80::1]/", url));
    EXPECT_EQ("fe80::1", url.hostName());
    ASSERT_EQ(0, parseUrl("http://host/", url));
    EXPECT_EQ("host", url.hostName());
}

TEST(Url, EveryPrefixOfAUrlIsTakenOrRefused)
{
    const std::string text = "https://us%65r:p%3@[12::34]:4567/pa%20th?qu%ery=%#fragment";
    for (std::size_t length = 0; length <= text.size(); ++length)
    {
        Url url;
        const int status = parseUrl(text.substr(0, length), url);
        EXPECT_TRUE(status == 0 || status == 12005 || status == 14002) << length;
    }
}

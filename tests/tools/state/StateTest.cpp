#include "machine/RebootQueue.h"

#include "tests/catalogue/DecisionFixture.h"
#include "tests/support/ClientRegistry.h"
#include "tests/support/TestFolder.h"
#include "tests/tools/Autool.h"
#include "tests/tools/Traces.h"

#include <7xAutoUpdateTools.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

using auttest::AutoolRun;
using auttest::runAutoolProgram;

namespace
{
const char kSessionManager[] = "System\\CurrentControlSet\\Control\\Session Manager";
const char kShared[] = "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";

/// The queue of the real system, put back as it was.
class RebootQueue
{
public:
    RebootQueue() : m_before(m_registry.readRaw("", kName)) {}
    ~RebootQueue()
    {
        m_registry.removeValue("", kName);
        if (m_before)
            m_registry.writeRaw("", kName, m_before->type, m_before->bytes);
    }
    /// Texts in pairs; an empty second one deletes.
    void write(const std::vector<std::wstring>& texts, bool isWhole = true) const
    {
        std::wstring data;
        for (const std::wstring& text : texts)
            data += text + L'\0';
        if (isWhole)
            data += L'\0';
        HKEY key = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, ::RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSessionManager, 0, KEY_SET_VALUE, &key));
        EXPECT_EQ(ERROR_SUCCESS, ::RegSetValueExW(key, L"PendingFileRenameOperations", 0, REG_MULTI_SZ,
                                                  reinterpret_cast<const BYTE*>(data.data()),
                                                  static_cast<DWORD>(data.size() * sizeof(wchar_t))));
        ::RegCloseKey(key);
    }

private:
    static constexpr const char* kName = "PendingFileRenameOperations";
    const auttest::Registry m_registry{HKEY_LOCAL_MACHINE, kSessionManager};
    const std::optional<auttest::StoredValue> m_before;
};

std::wstring native(const std::string& path) { return L"\\??\\" + std::wstring(path.begin(), path.end()); }

class StateCommand : public ::testing::Test
{
protected:
    /// The first program of a Windows session may start others that inherit its files and outlive it.
    static void SetUpTestSuite() { ::GetDesktopWindow(); }

    StateCommand()
    {
        registry.write("", "Path", folder / "Client");
        registry.write("", "DataPath", folder / "Data");
        registry.write("", "CompPath", folder / "Components");
        registry.write("Config", "TestEnv", DWORD{5});
        folder.makeFolder("Client");
        folder.makeFolder("Data");
    }
    static nlohmann::json parsed(const AutoolRun& run) { return nlohmann::json::parse(run.out, nullptr, false); }
    static nlohmann::json state()
    {
        const AutoolRun run = runAutoolProgram("state --json");
        EXPECT_EQ(0, run.code) << run.error;
        const nlohmann::json json = parsed(run);
        EXPECT_TRUE(json.is_object()) << run.out;
        return json;
    }
    /// The file of a state taken now.
    std::string saved(const char* name) const { return folder.writeFile(name, runAutoolProgram("state --json").out); }

    const auttest::ClientRegistry registry;
    const auttest::TestFolder folder;
};

TEST_F(StateCommand, ShowsTheDefaultBesideEachMissingValue)
{
    const auto json = state();
    EXPECT_EQ((nlohmann::json{{"missing", true}, {"default", "WebConfV1"}}),
              json["registry"]["Config"]["WebVirtualDir"]);
    EXPECT_EQ("none", json["registry"]["Config\\Network"]["ProxyFirewallAddress"]["default"]);
    EXPECT_EQ(5, json["registry"]["Config"]["TestEnv"]["value"]);
    EXPECT_EQ("REG_DWORD", json["registry"]["Config"]["TestEnv"]["type"]);
    const std::string text = runAutoolProgram("state").out;
    EXPECT_NE(std::string::npos, text.find("missing, default: WebConfV1")) << text;
}

TEST_F(StateCommand, FitsAHundredColumnsAndAllValues)
{
    registry.write("Config", "Long", std::string(10'000, 'x'));
    registry.writeRaw("Config", "Odd", 4711, "abc");
    registry.writeRaw("Config", "Bytes", REG_BINARY, std::string(5'000, '\x01'));
    registry.writeRaw("Config", "Short", REG_DWORD, "ab");
    registry.writeRaw("Config", "Open", REG_SZ, "no end");
    registry.writeRaw("Config", "Empty", REG_SZ, "");
    registry.writeRaw("Config", "Many", REG_MULTI_SZ, std::string("a\0b\0\0", 5));
    registry.write("Config", "SilentMode", "on");
    const auto json = state()["registry"]["Config"];
    EXPECT_EQ(10'000u, json["Long"]["value"].get<std::string>().size());
    EXPECT_EQ("type 4711", json["Odd"]["type"]);
    EXPECT_EQ("2 bytes: 61 62", json["Short"]["value"]);
    EXPECT_EQ("no end", json["Open"]["value"]);
    EXPECT_EQ((nlohmann::json{"a", "b"}), json["Many"]["value"]);
    EXPECT_EQ("REG_DWORD", json["SilentMode"]["expected"]);
    const AutoolRun run = runAutoolProgram("state");
    EXPECT_NE(std::string::npos, run.out.find("(10000 characters)"));
    EXPECT_NE(std::string::npos, run.out.find("wrong type REG_SZ, expected REG_DWORD"));
    for (const std::string& line : auttest::linesOf(run.out))
        EXPECT_LE(line.size(), 100u) << line;
}

TEST_F(StateCommand, TellsCachesWithTimeStampAndFile)
{
    registry.write("Config\\Cache\\Data\\Ledger\\server", "CID1", "2026-01-02 03:04:05");
    registry.write("Config\\Cache\\Data\\Ledger\\server", "CID2", "2026-01-02 03:04:05");
    registry.write("Config\\Cache\\Data\\Ledger\\server", "CID3", "Nothing In Cache.");
    folder.writeFile("Data\\Ledger\\server\\CID1.dat", "<answer/>");
    folder.writeFile("Data\\Ledger\\server\\Lost.dat", "<answer/>");
    const auto caches = state()["caches"];
    const auto& first = caches["Ledger\\server\\CID1.dat"];
    EXPECT_EQ("2026-01-02 03:04:05", first["timeStamp"]);
    EXPECT_EQ(9, first["size"]);
    EXPECT_FALSE(first.contains("note"));
    EXPECT_EQ("its file is missing: the next request asks for everything", caches["Ledger\\server\\CID2.dat"]["note"]);
    EXPECT_FALSE(caches["Ledger\\server\\CID3.dat"].contains("note"));
    EXPECT_EQ("no time stamp: it is never used", caches["Ledger\\server\\Lost.dat"]["note"]);
}

TEST_F(StateCommand, TellsReleaseFilesAndThoseThatAreCutOff)
{
    CRelease release;
    release.InitValues(1, "", "", "Ledger", "7.0.12", "B1", "EN", 1, 0, 1, 0, 24, false, false, false);
    std::ofstream stream(folder / "Data\\local_Ledger.lst");
    ASSERT_EQ(1, release.Serialize(stream));
    stream.close();
    folder.writeFile("Data\\Cut.lst", "0\nB1\n");
    const auto files = state()["releaseFiles"];
    EXPECT_EQ("7.0.12B1_EN", files["local_Ledger.lst"]["version"]);
    EXPECT_EQ("remove", files["local_Ledger.lst"]["action"]);
    EXPECT_TRUE(files["Cut.lst"].contains("error"));
}

TEST_F(StateCommand, TellsTheSharedCountsOfItsOwnFilesOnly)
{
    const auttest::Registry shared(HKEY_LOCAL_MACHINE, kShared);
    const std::string own = folder.writeFile("Client\\own.dll", "x");
    const std::string gone = folder / "Client\\gone.dll";
    shared.write("", own.c_str(), DWORD{3});
    shared.write("", gone.c_str(), DWORD{1});
    shared.write("", "C:\\other.dll", DWORD{1});
    const auto counts = state()["sharedCounts"];
    EXPECT_EQ(2u, counts.size());
    EXPECT_EQ(3, counts[own]["count"]);
    EXPECT_EQ("the client's folder", counts[own]["belongsTo"]);
    EXPECT_EQ("the file is missing", counts[gone]["note"]);
    for (const char* const name : {own.c_str(), gone.c_str(), "C:\\other.dll"})
        shared.removeValue("", name);
}

TEST_F(StateCommand, MarksOnlyItsOwnEntriesOfTheRebootQueue)
{
    const RebootQueue queue;
    registry.write("Products\\Ledger", "Path", "C:\\Ledger");
    const std::string source = folder.writeFile("Client\\new.tmp", "x");
    queue.write({native(source), L"!" + native(folder / "Client\\a.dll"),           // the client's folder
                 native("C:\\sample_0.tmp"), L"!" + native("C:\\Else\\sample.ocx"), // a replacement's temporary file
                 native("C:\\Ledger\\old.exe"), L"",                                // below a product's recorded path
                 native("C:\\sample_0.tmp"), L"!" + native("C:\\Else\\other.ocx"),  // its name, but another target
                 native("C:\\LedgerBook\\old.exe"), L"",                            // begins alike only
                 native("C:\\other.tmp"), native("C:\\other.txt")});
    const auto reboot = state()["reboot"];
    ASSERT_EQ(6u, reboot.size());
    std::vector<bool> ours;
    for (const auto& entry : reboot)
        ours.push_back(entry["ours"].get<bool>());
    EXPECT_EQ((std::vector<bool>{true, true, true, false, false, false}), ours);
    EXPECT_EQ("the client's folder", reboot[0]["because"]);
    EXPECT_EQ("a temporary file of the library's replacement", reboot[1]["because"]);
    EXPECT_EQ("product Ledger", reboot[2]["because"]);
    EXPECT_EQ("delete", reboot[2]["action"]);
    EXPECT_FALSE(reboot[0].contains("note"));
    EXPECT_EQ("its source is missing: nothing will happen", reboot[1]["note"]);
    const std::string text = runAutoolProgram("state").out;
    EXPECT_NE(std::string::npos, text.find("client  move")) << text;
    EXPECT_NE(std::string::npos, text.find("other   delete")) << text;
}

TEST_F(StateCommand, SeesTheEntryThatTheLibraryMakes)
{
    const RebootQueue queue;
    folder.makeFolder("Elsewhere");
    folder.writeFile("Elsewhere\\held.dll", "old");
    const std::string source = folder.writeFile("held.dll", "new");
    {
        std::ofstream holder;
        const HANDLE held = ::CreateFileA((folder / "Elsewhere\\held.dll").c_str(), GENERIC_READ, 0, nullptr,
                                          OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, held);
        EXPECT_TRUE(RT_File(source.c_str()).CopyTo((folder / "Elsewhere").c_str(), WHEN_ALWAYS));
        ::CloseHandle(held);
    }
    const auto reboot = state()["reboot"];
    ASSERT_FALSE(reboot.empty());
    EXPECT_TRUE(reboot.back()["ours"]) << reboot.dump(1);
    EXPECT_EQ("a temporary file of the library's replacement", reboot.back()["because"]);
    ::DeleteFileA(reboot.back()["source"].get<std::string>().c_str());
}

TEST(RebootEntries, ThatAreCutOffAreMarked)
{
    const std::wstring whole(L"\\??\\C:\\a\0\0\\??\\C:\\b\0!\\??\\C:\\c\0\0", 34);
    const auto entries = autool::parseRenames(whole.substr(0, 10) + std::wstring(L"\\??\\C:\\b\0!\\??\\C:\\c\0\0", 20));
    ASSERT_EQ(2u, entries.size());
    EXPECT_EQ("C:\\a", entries[0].source);
    EXPECT_EQ("", entries[0].target);
    EXPECT_EQ("C:\\c", entries[1].target);
    const auto cut = autool::parseRenames(std::wstring(L"\\??\\C:\\a"));
    ASSERT_EQ(1u, cut.size());
    EXPECT_TRUE(cut[0].isDamaged);
    EXPECT_TRUE(autool::parseRenames(L"").empty());
}

TEST_F(StateCommand, ReadsVersionsOfTheClientsFiles)
{
    std::filesystem::copy_file("C:\\windows\\system32\\kernel32.dll", folder / "Client\\some.dll");
    folder.writeFile("Client\\none.exe", "no program");
    const auto files = state()["files"];
    EXPECT_TRUE(files[folder / "Client\\some.dll"]["version"].is_string()) << files.dump(1);
    EXPECT_TRUE(files[folder / "Client\\none.exe"]["version"].is_null());
}

// -- credentials

/// Credentials in each place that this program looks at.
class StateSecrets : public StateCommand
{
protected:
    StateSecrets()
    {
        CRegNetwork network(false);
        network.SetProxyAuthentication("proxyuser", "s3cr&t pass");
        network.SetServerAuthentication("serveruser", "0therw0rd");
        registry.write("Config", "WebServer", "http://webuser:w3bword@server:8080");
        registry.write("Config\\Network", "ProxyFirewallAddress", "webuser:w3bword@proxy:8080");
        registry.write("Config", "Note", "the word is s3cr&t pass");
        registry.writeRaw("Config", "Blob", REG_BINARY, "xx0therw0rdxx");
        registry.writeRaw("Config", "OldPassword", REG_BINARY, "plainword");
        registry.write("Products\\Ledger", "Path", "\\\\server\\0therw0rd");
        folder.writeFile("Data\\7xAutoupdateLog.xml", "<Event>proxyuser:s3cr&amp;t pass</Event>");
        folder.writeFile("Data\\7xAutoupdateLog_01.xml", "<Event>http://webuser:w3bword@server</Event>");
        folder.writeFile("Data\\productList.xml", "<URL>http://s/0therw0rd</URL>");
    }
    static void expectNone(const std::string& text)
    {
        for (const char* const secret :
             {"proxyuser", "s3cr&t", "s3cr&amp;t", "s3cr%26t", "serveruser", "0therw0rd", "webuser", "w3bword",
              "plainword", "cHJveHl1c2VyOnMzY3ImdCBwYXNz", "c2VydmVydXNlcjowdGhlcncwcmQ="})
        {
            EXPECT_EQ(std::string::npos, text.find(secret)) << secret;
            std::string wide;
            for (const char* c = secret; *c != '\0'; ++c)
                wide.append(1, *c).append(1, '\0');
            EXPECT_EQ(std::string::npos, text.find(wide)) << secret << " in UTF-16";
        }
        EXPECT_EQ(std::string::npos, text.find("70 6c 61 69 6e")); // "plain" in hexadecimal
        EXPECT_EQ(std::string::npos, text.find("70,6c,61,69,6e"));
    }
};

TEST_F(StateSecrets, AreNeverShown)
{
    const AutoolRun text = runAutoolProgram("state");
    expectNone(text.out + text.error);
    const AutoolRun json = runAutoolProgram("state --json");
    expectNone(json.out + json.error);
    EXPECT_EQ("(hidden)", parsed(json)["registry"]["Config\\Network"]["ProxyAuthorization"]["value"]);
    EXPECT_EQ("http://(hidden)@server:8080", parsed(json)["registry"]["Config"]["WebServer"]["value"]);
}

TEST_F(StateSecrets, AreNotTakenOverFromAnEarlierState)
{
    auto earlier = state();
    earlier["registry"]["Config\\Network"]["ProxyAuthorization"]["value"] = "plainword";
    earlier["registry"]["Config"]["Note"]["value"] = "s3cr&t pass";
    earlier["registry"]["Config"]["WebServer"]["value"] = "http://webuser:w3bword@old";
    earlier["reboot"] = {{{"ours", true}, {"source", "C:\\0therw0rd"}}};
    const std::string file = folder.writeFile("earlier.json", earlier.dump());
    for (const char* const form : {"", " --json"})
    {
        const AutoolRun run = runAutoolProgram("state --compare \"" + file + "\"" + form);
        EXPECT_EQ(1, run.code) << run.error;
        expectNone(run.out + run.error);
        EXPECT_NE(std::string::npos, run.out.find("http://(hidden)@old")) << run.out;
    }
}

TEST_F(StateSecrets, AreInNoFileOfTheBundle)
{
    const std::string target = folder / "Bundle";
    const AutoolRun run = runAutoolProgram("state --bundle \"" + target + "\"");
    EXPECT_EQ(0, run.code) << run.out << run.error;
    expectNone(run.out + run.error);
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(target))
        if (entry.is_regular_file())
        {
            ++files;
            SCOPED_TRACE(entry.path().string());
            expectNone(auttest::readFile(entry.path().string()));
        }
    EXPECT_LE(6, files); // state, registry, two logs, a list, the contents
    EXPECT_EQ("<Event>(hidden)</Event>", auttest::readFile(target + "\\log-machine\\7xAutoupdateLog.xml"));
}

// -- comparing

TEST_F(StateCommand, FindsNoDifferenceToItself)
{
    const AutoolRun run = runAutoolProgram("state --compare \"" + saved("same.json") + "\"");
    EXPECT_EQ(0, run.code) << run.out << run.error;
    EXPECT_NE(std::string::npos, run.out.find("No difference.")) << run.out;
}

TEST_F(StateCommand, ShowsWhatCameWentAndChanged)
{
    registry.write("Config", "WebServer", "old");
    registry.write("Config", "Leaves", "x");
    const std::string file = saved("earlier.json");
    registry.write("Config", "WebServer", "new");
    registry.removeValue("Config", "Leaves");
    registry.write("Config", "Comes", DWORD{7});
    const AutoolRun run = runAutoolProgram("state --json --compare \"" + file + "\"");
    EXPECT_EQ(1, run.code);
    const auto json = parsed(run);
    std::vector<std::string> found;
    for (const auto& difference : json["differences"])
        found.push_back(difference["where"].get<std::string>() + ": " + difference["then"].get<std::string>() + " -> " +
                        difference["now"].get<std::string>());
    EXPECT_EQ((std::vector<std::string>{
                  "registry > Config > Comes > type:  -> REG_DWORD", "registry > Config > Comes > value:  -> 7",
                  "registry > Config > Leaves > type: REG_SZ -> ", "registry > Config > Leaves > value: x -> ",
                  "registry > Config > WebServer > value: old -> new"}),
              found);
}

TEST_F(StateCommand, AKeyThatGetsItsFirstValueDoesNotGo)
{
    registry.write("Config\\Cache\\Marks", "Mark", "x");
    registry.removeValue("Config\\Cache\\Marks", "Mark");
    const std::string file = saved("empty.json");
    registry.write("Config\\Cache\\Marks", "Mark", "x");
    const auto json = parsed(runAutoolProgram("state --json --compare \"" + file + "\""));
    ASSERT_EQ(2U, json["differences"].size()) << json.dump();
    for (const auto& difference : json["differences"])
        EXPECT_NE(std::string::npos, difference["where"].get<std::string>().find(" > Mark > ")) << difference.dump();
}

TEST_F(StateCommand, RefusesWhatIsNoEarlierState)
{
    const auto refusal = [&](const std::string& path)
    {
        const AutoolRun run = runAutoolProgram("state --compare \"" + path + "\"");
        EXPECT_EQ(3, run.code) << run.out;
        EXPECT_EQ("", run.out);
        return run.error;
    };
    const std::string whole = runAutoolProgram("state --json").out;
    EXPECT_NE(std::string::npos, refusal(folder / "missing.json").find("cannot be opened"));
    EXPECT_NE(std::string::npos, refusal(folder.path()).find("is a folder"));
    EXPECT_NE(std::string::npos, refusal(folder.writeFile("cut.json", whole.substr(0, 100))).find("cut off"));
    EXPECT_NE(std::string::npos, refusal(folder.writeFile("empty.json", "")).find("no JSON"));
    EXPECT_NE(std::string::npos, refusal(folder.writeFile("list.json", "[1]")).find("was not printed by"));
    EXPECT_NE(std::string::npos, refusal(folder.writeFile("other.json", "{\"format\": 3}")).find("was not printed by"));
    EXPECT_NE(
        std::string::npos,
        refusal(folder.writeFile("newer.json", "{\"format\": \"autool-state\", \"formatVersion\": 2}")).find("newer"));
    EXPECT_EQ(2, runAutoolProgram("state --compare a --bundle b").code);
}

TEST_F(StateCommand, ComparesWithAStateOfStrangeShape)
{
    const std::string file = folder.writeFile(
        "strange.json",
        R"({"format": "autool-state", "formatVersion": 1, "registry": [1, null, {"a": []}], "reboot": 7})");
    EXPECT_EQ(1, runAutoolProgram("state --compare \"" + file + "\"").code);
}

// -- the bundle

TEST_F(StateCommand, BundleGoesOnPastErrorsAndListsThem)
{
    const std::string locked = folder.writeFile("Data\\7xAutoupdateLog_02.xml", "x");
    folder.writeFile("Data\\7xAutoupdateLog.xml", "<LogAutoUpdate/>");
    folder.writeFile("Data\\Ledger.lst", "0\n");
    const HANDLE held = ::CreateFileA(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    const std::string target = folder / "Bundle";
    const AutoolRun run = runAutoolProgram("state --bundle \"" + target + "\"");
    ::CloseHandle(held);
    EXPECT_EQ(1, run.code);
    EXPECT_NE(std::string::npos, run.out.find("Left out: " + locked)) << run.out;
    for (const char* const file :
         {"state.json", "registry.reg", "log-machine\\7xAutoupdateLog.xml", "lists\\Ledger.lst"})
        EXPECT_TRUE(auttest::fileExists(target + "\\" + file)) << file;
    EXPECT_NE(std::string::npos, auttest::readFile(target + "\\contents.txt").find(locked));
}

TEST_F(StateCommand, BundleExportCanBeImported)
{
    registry.write("Config", "Quoted \"name\"", "a \"b\" \\c");
    registry.writeRaw("Config", "Bytes", REG_BINARY, std::string("\x01\xff", 2));
    const std::string target = folder / "Bundle";
    EXPECT_EQ(0, runAutoolProgram("state --bundle \"" + target + "\"").code);
    const auto before = auttest::snapshot(registry);
    registry.removeKey("Config");
    const std::string command = "regedit.exe /S \"" + target + "\\registry.reg\"";
    EXPECT_EQ(0, std::system(command.c_str()));
    EXPECT_EQ(before, auttest::snapshot(registry));
}

TEST_F(StateCommand, BundleOverwritesNothing)
{
    folder.writeFile("Full\\deep\\file.txt", "x");
    const AutoolRun run = runAutoolProgram("state --bundle \"" + folder / "Full" + "\"");
    EXPECT_EQ(3, run.code);
    EXPECT_NE(std::string::npos, run.error.find("is not empty")) << run.error;
    EXPECT_EQ(3, runAutoolProgram("state --bundle \"" + folder / "Full\\deep\\file.txt" + "\"").code);
    EXPECT_EQ(3, runAutoolProgram("state --bundle \"" + folder / "missing\\deep" + "\"").code);
}

TEST_F(StateCommand, BundleOfAClientWithoutDataFolderSaysSo)
{
    registry.write("", "DataPath", folder / "nowhere");
    const AutoolRun run = runAutoolProgram("state --bundle \"" + folder / "Bundle" + "\"");
    EXPECT_EQ(1, run.code);
    EXPECT_NE(std::string::npos, run.out.find("nowhere is missing")) << run.out;
}

// -- all of it

TEST_F(StateCommand, ChangesNeitherRegistryNorFilesNorLog)
{
    const RebootQueue queue;
    queue.write({native("C:\\gone"), L""});
    folder.writeFile("Data\\Cut.lst", "0\nB1\n");
    const std::string file = saved("earlier.json");
    const auttest::Traces before({folder.path(), auttest::userFolder()});
    runAutoolProgram("state");
    runAutoolProgram("state --json");
    runAutoolProgram("state --compare \"" + file + "\"");
    const auttest::TestFolder elsewhere;
    runAutoolProgram("state --bundle \"" + elsewhere / "Bundle" + "\"");
    EXPECT_EQ("", before.differenceTo(auttest::Traces({folder.path(), auttest::userFolder()})));
}

TEST(StateWithoutClient, IsSaidAndIsAFinding)
{
    {
        const auttest::ClientRegistry none;
    }
    auttest::Registry().removeKey(auttest::ClientRegistry::kPath);
    const AutoolRun run = runAutoolProgram("state");
    EXPECT_EQ(1, run.code) << run.error;
    EXPECT_NE(std::string::npos, run.out.find("This machine has no client")) << run.out;
    EXPECT_EQ(1, runAutoolProgram("state --json").code);
}
} // namespace

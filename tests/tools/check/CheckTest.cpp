#include "check/Check.h"

#include "tests/support/Certificates.h"
#include "tests/support/ClientRegistry.h"
#include "tests/support/TestFolder.h"
#include "tests/tools/Autool.h"
#include "tests/tools/Traces.h"
#include "tests/tools/check/AnsweringServer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sddl.h>

using auttest::AnsweringServer;
using auttest::AutoolRun;
using auttest::runAutoolProgram;

namespace
{
const char kSessionManager[] = "System\\CurrentControlSet\\Control\\Session Manager";

/// Lets everybody read a folder and nobody write it.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const std::string& path) : m_path(path) { set("D:P(A;;0x1200A9;;;WD)"); }
    ~ReadOnlyFolder() { set("D:P(A;;FA;;;WD)"); }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    void set(const char* list) const
    {
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        EXPECT_TRUE(
            ::ConvertStringSecurityDescriptorToSecurityDescriptorA(list, SDDL_REVISION_1, &descriptor, nullptr));
        EXPECT_TRUE(::SetFileSecurityA(m_path.c_str(), DACL_SECURITY_INFORMATION, descriptor));
        ::LocalFree(descriptor);
    }
    const std::string m_path;
};

/// A client whose folders are there.
class CheckCommand : public ::testing::Test
{
protected:
    CheckCommand()
    {
        for (const char* const name : {"Client", "Data", "Download", "Components"})
            folder.makeFolder(name);
        registry.write("", "Path", folder / "Client");
        registry.write("", "DataPath", folder / "Data");
        registry.write("", "DownloadPath", folder / "Download");
        registry.write("", "CompPath", folder / "Components");
        registry.write("", "Current_AutoUpdate_Version", "4.2.310B1_EN");
        registry.write("Config", "TestEnv", DWORD{5});
    }
    /// The first program of a Windows session may start others that inherit its files and outlive it: the desktop is
    /// started here, before any file of a test is open.
    static void SetUpTestSuite() { ::GetDesktopWindow(); }

    static nlohmann::json checks()
    {
        const AutoolRun run = runAutoolProgram("check --json");
        const nlohmann::json json = nlohmann::json::parse(run.out, nullptr, false);
        EXPECT_TRUE(json.is_object()) << run.out << run.error;
        return json.is_object() ? json["checks"] : nlohmann::json::array();
    }
    /// "pass The ..." of the first check with that code that did not pass, or of the first one.
    static std::string answer(const char* code, const nlohmann::json& checks)
    {
        std::string first;
        for (const auto& check : checks)
        {
            if (check["code"] != code)
                continue;
            const std::string text = check["verdict"].get<std::string>() + " " + check["sentence"].get<std::string>();
            if (check["verdict"] != "pass")
                return text;
            if (first.empty())
                first = text;
        }
        return first;
    }
    static std::string answer(const char* code) { return answer(code, checks()); }
    static void expect(const char* code, const std::string& begin, const nlohmann::json& checks)
    {
        const std::string text = answer(code, checks);
        EXPECT_EQ(0u, text.find(begin)) << code << ": " << text;
    }
    static void expect(const char* code, const std::string& begin) { expect(code, begin, checks()); }

    const auttest::ClientRegistry registry;
    const auttest::TestFolder folder;
};

TEST_F(CheckCommand, LeavesNothingBehind)
{
    const AnsweringServer server("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
    registry.write("Config", "WebServer", server.host());
    folder.writeFile("Data\\7xAutoupdateLog.xml", "<LogAutoUpdate>\r\n</LogAutoUpdate>\r\n");
    runAutoolProgram("check"); // the first program of a user makes the user's empty log folder
    const auttest::Traces before({folder.path(), auttest::userFolder()});
    EXPECT_EQ(1, runAutoolProgram("check").code);
    runAutoolProgram("check --json");
    EXPECT_EQ("", before.differenceTo(auttest::Traces({folder.path(), auttest::userFolder()})));
}

TEST_F(CheckCommand, FitsAHundredColumns)
{
    registry.write("", "DownloadPath", std::string(10'000, 'x'));
    registry.write("", "CompPath", folder / std::string(150, 'y'));
    const AutoolRun run = runAutoolProgram("check");
    EXPECT_EQ(1, run.code);
    EXPECT_NE(std::string::npos, run.out.find("PATH-DATA")) << run.out;
    for (const std::string& line : auttest::linesOf(run.out))
        EXPECT_LE(line.size(), 100u) << line;
}

TEST_F(CheckCommand, TellsFoldersThatAreNotSetMissingOrReadOnly)
{
    expect("PATH-DATA", "pass " + folder / "Data" + " (DataPath) is there and writable.");
    {
        const ReadOnlyFolder closed(folder / "Data");
        expect("PATH-DATA", "fail No files can be written to " + folder / "Data");
    }
    registry.write("", "DataPath", folder / "gone");
    expect("PATH-DATA", "fail The folder of \"DataPath\" does not exist");
    registry.removeValue("", "DataPath");
    expect("PATH-DATA", "fail The folder of \"DataPath\" is not set.");
    registry.removeValue("", "DownloadPath");
    expect("PATH-DOWNLOAD", "warn The folder of \"DownloadPath\" is not set.");
}

TEST_F(CheckCommand, TriesAFolderWithoutATrace)
{
    std::string why;
    const auttest::Traces before({folder.path()});
    EXPECT_TRUE(autool::isWritable(folder / "Data", why)) << why;
    EXPECT_EQ("", before.differenceTo(auttest::Traces({folder.path()})));
    EXPECT_FALSE(autool::isWritable(folder / "gone", why));
    EXPECT_FALSE(why.empty());
}

TEST_F(CheckCommand, KnowsTheXmlParserAndTheSystemsLibraries)
{
    const nlohmann::json found = checks();
    for (const char* const code : {"XML", "LIB-PSAPI", "LIB-USERENV", "LIB-WTSAPI32", "LIB-VERSION", "DISK", "RIGHTS"})
        expect(code, "pass ", found);
    expect("CLIENT", "pass The client is there: 4.2.310B1_EN.", found);
}

TEST_F(CheckCommand, SaysWhyALibraryDoesNotLoad)
{
    expect("LIB-MAPFILE", "warn MapFile.dll cannot be loaded, so components' map files cannot be read");
    folder.writeFile("Client\\MapFile.dll", "no library at all");
    const std::string broken = answer("LIB-MAPFILE");
    EXPECT_NE(std::string::npos, broken.find("(193)")) << broken; // no valid Win32 program
    EXPECT_TRUE(::CopyFileA("C:\\windows\\system32\\version.dll", (folder / "Client\\MapFile.dll").c_str(), FALSE));
    const std::string other = answer("LIB-MAPFILE");
    EXPECT_NE(std::string::npos, other.find("has no function MapFileLoad")) << other;
}

TEST_F(CheckCommand, TellsWhetherTheServerIsSetAndReached)
{
    expect("SERVER-SET", "fail No Web Configurator is set");
    {
        const AnsweringServer server("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
        registry.write("Config", "WebServer", server.host());
        expect("SERVER-SET", "pass The Web Configurator is " + server.host() + "/WebConfV1.");
        expect("SERVER-REACHED",
               "pass The Web Configurator " + server.host() + "/WebConfV1 answers directly (status 200).");
        EXPECT_EQ("GET /WebConfV1/ HTTP/1.1", server.lastRequestLine());
    }
    expect("SERVER-REACHED", "fail The Web Configurator "); // nobody listens any more
    {
        const AnsweringServer nobody("this is no web server\r\n\r\n");
        registry.write("Config", "WebServer", nobody.host());
        expect("SERVER-REACHED", "fail ");
    }
    {
        const AnsweringServer proxy("HTTP/1.1 407 Proxy Authentication Required\r\nContent-Length: 0\r\n\r\n");
        registry.write("Config", "WebServer", proxy.host());
        expect("SERVER-REACHED", "warn The proxy wants credentials");
    }
    registry.write("Config", "WebServer", "FTP://server/");
    expect("SERVER-SET", "fail The Web Configurator that is set is no web server's address.");
}

TEST_F(CheckCommand, GoesThroughTheUsersProxyAndNamesIt)
{
    const AnsweringServer proxy("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
    const auttest::Registry settings(HKEY_CURRENT_USER,
                                     "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings");
    settings.write("", "ProxyServer", proxy.host());
    settings.write("", "ProxyEnable", DWORD{1});
    registry.write("Config", "WebServer", "server.invalid:8080");
    registry.write("Config\\Network", "ProxyFirewallAddress", "user:word@own:1");
    const std::string text = answer("SERVER-REACHED");
    settings.write("", "ProxyEnable", DWORD{0});
    settings.removeValue("", "ProxyServer");
    EXPECT_EQ(0u, text.find("pass The Web Configurator server.invalid:8080/WebConfV1 answers through the proxy " +
                            proxy.host()))
        << text;
    EXPECT_NE(std::string::npos, text.find("the client's settings name the proxy own:1")) << text;
    EXPECT_EQ("GET http://server.invalid:8080/WebConfV1/ HTTP/1.1", proxy.lastRequestLine());
}

TEST_F(CheckCommand, NeverTellsCredentialsOfAnAddress)
{
    registry.write("Config", "WebServer", "http://user:word@127.0.0.1:1");
    const AutoolRun run = runAutoolProgram("check");
    EXPECT_EQ(std::string::npos, run.out.find("word")) << run.out;
}

TEST_F(CheckCommand, ComparesTheClocks)
{
    const auto clockWith = [&](const std::string& date)
    {
        const AnsweringServer server("HTTP/1.1 200 OK\r\n" + date + "Content-Length: 0\r\n\r\n");
        registry.write("Config", "WebServer", server.host());
        return answer("CLOCK");
    };
    const std::string behind = clockWith("Date: Fri, 01 Jan 2100 00:00:00 GMT\r\n");
    EXPECT_EQ(0u, behind.find("warn This machine's clock is ")) << behind;
    EXPECT_NE(std::string::npos, behind.find("behind the server's")) << behind;
    EXPECT_EQ(0u, clockWith("").find("warn The server does not tell its time"));
    EXPECT_EQ(0u, clockWith("Date: nonsense\r\n").find("warn The server does not tell its time"));
    EXPECT_EQ(0u, clockWith("Date: " + auttest::httpDateNow() + "\r\n").find("pass This machine's clock is within "));
}

TEST_F(CheckCommand, FindsCertificates)
{
    expect("CERTIFICATES", "warn No certificate of this machine or user has an ID");
    const auttest::InstalledCertificate certificate(auttest::Store::user, {"Name", "B", "C", "Unit", "QUJDREVGR0hJ"});
    expect("CERTIFICATES", "pass Certificate IDs: 1 in the certificate stores (first QUJDREVGR0hJ)");
    registry.write("Config\\Cache\\Certificates\\QUJDREVGR0hJ", "Status", "Revoked");
    const nlohmann::json found = checks();
    expect("CERTIFICATES", "warn The Web Configurator has refused the IDs of 1 certificate of this machine.", found);
    EXPECT_NE(std::string::npos, found.dump().find("No other certificate of this machine or user has an ID")) << found;
}

TEST_F(CheckCommand, CountsIdsThatAreKeptInTheRegistry)
{
    registry.write("Config\\Cache\\HWIDs\\4711", "TGVkZ2VyLUNJRC0x", "TGVkZ2VyLUNJRC0x");
    registry.write("Config\\Cache\\User\\somebody", "UmVwb3J0cy1DSUQ", "Revoked");
    expect("CERTIFICATES", "pass No certificate of this machine or user has an ID, 1 in the registry.");
}

TEST_F(CheckCommand, FindsMarksOfADeadProcess)
{
    const nlohmann::json found = checks();
    expect("MARK-CONFIG", "pass ", found);
    expect("MARK-PROGRESS", "pass ", found);
    registry.write("Config\\Cache\\UpdatingConfigs\\Ledger\\server", "CID__config", "updating");
    expect("MARK-CONFIG", "fail A request for Ledger\\server\\CID__config was noted ");
    registry.write("IN_PROGRESS", "Phase", DWORD{3});
    expect("MARK-PROGRESS", "warn IN_PROGRESS says phase 3, but AutoUpdate.exe does not run");
    registry.write("IN_PROGRESS", "Phase", "three");
    expect("MARK-PROGRESS", "warn \"Phase\" of IN_PROGRESS is no number but REG_SZ.");
}

TEST_F(CheckCommand, FindsStaleAndForeignRebootEntries)
{
    const auttest::Registry manager(HKEY_LOCAL_MACHINE, kSessionManager);
    const auto before = manager.readRaw("", "PendingFileRenameOperations");
    const auto setQueue = [&](const std::string& source, const std::string& target)
    {
        manager.removeValue("", "PendingFileRenameOperations");
        EXPECT_TRUE(::MoveFileExA(source.c_str(), target.empty() ? nullptr : target.c_str(),
                                  MOVEFILE_DELAY_UNTIL_REBOOT | MOVEFILE_REPLACE_EXISTING));
    };
    const std::string source = folder.writeFile("Client\\new.tmp", "x");
    setQueue(source, folder / "Client\\a.dll");
    expect("REBOOT-CLIENT", "warn 1 change of the client waits for a restart of Windows.");
    ::DeleteFileA(source.c_str());
    expect("REBOOT-CLIENT", "fail " + folder / "Client\\a.dll" + " is to be replaced at the restart, but " + source +
                                " is missing: the old file stays.");
    const std::string other = folder.writeFile("other.txt", "x");
    setQueue(other, "");
    expect("REBOOT-CLIENT", "pass ");
    expect("REBOOT-OTHER", "warn 1 change of other programs waits");
    manager.removeValue("", "PendingFileRenameOperations");
    if (before)
        manager.writeRaw("", "PendingFileRenameOperations", before->type, before->bytes);
    else
        expect("REBOOT-OTHER", "pass ");
}

TEST_F(CheckCommand, TellsWhatKeepsTheLogFromRotating)
{
    const nlohmann::json found = checks();
    expect("LOG-SERVICE", "pass ", found);
    expect("LOG-USER", "pass ", found);
    const std::string archive = folder.writeFile("Data\\7xAutoupdateLog_04.xml", "x");
    ::SetFileAttributesA(archive.c_str(), FILE_ATTRIBUTE_READONLY);
    expect("LOG-SERVICE", "fail The log of the service cannot be rotated because of " + archive + ": it is read-only.");
    ::SetFileAttributesA(archive.c_str(), FILE_ATTRIBUTE_NORMAL);
    {
        const HANDLE held = ::CreateFileA(archive.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, held);
        expect("LOG-SERVICE", "fail The log of the service cannot be rotated because of " + archive);
        ::CloseHandle(held);
    }
    folder.writeFile("Data\\7xAutoupdateLog.xml", std::string(600'000, 'x'));
    expect("LOG-SERVICE", "warn " + folder / "Data\\7xAutoupdateLog.xml" + " has 585.9 KB");
}

TEST(CheckWithoutClient, SaysThatThereIsNone)
{
    {
        const auttest::ClientRegistry none;
    }
    auttest::Registry().removeKey(auttest::ClientRegistry::kPath);
    const AutoolRun run = runAutoolProgram("check");
    EXPECT_EQ(1, run.code);
    EXPECT_NE(std::string::npos, run.out.find("This machine has no client")) << run.out;
    EXPECT_EQ(std::string::npos, run.out.find("PATH-DATA")) << run.out;
}
} // namespace

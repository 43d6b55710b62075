#include "tests/companions/HttpFixture.h"
#include "tests/support/FtpServer.h"

using auttest::fetch;
using auttest::Fetched;
using auttest::FtpBehaviour;
using auttest::FtpServer;
using auttest::pattern;
using filetransfer::ConnectionParams;

namespace
{
FtpBehaviour serving(const std::string& name, const std::string& bytes)
{
    FtpBehaviour behaviour;
    behaviour.files[name] = bytes;
    return behaviour;
}
} // namespace

TEST(FtpTransfer, BringsAFileByteForByteInPassiveMode)
{
    const std::string bytes = pattern(100000);
    const FtpServer server(serving("dir/file.cab", bytes));
    const Fetched fetched = fetch(server.url("dir/file.cab"));
    EXPECT_EQ(1, fetched.status);
    EXPECT_EQ(0u, fetched.httpStatus);
    EXPECT_TRUE(bytes == fetched.body) << fetched.body.size();
    EXPECT_EQ(1u, server.count("PASV"));
    EXPECT_EQ(1u, server.count("RETR dir/file.cab"));
    EXPECT_GE(server.count("TYPE I"), 1u);
}

TEST(FtpTransfer, AnEmptyFileIsFinishedWithDataOfNoBytes)
{
    const FtpServer server(serving("empty", ""));
    const Fetched fetched = fetch(server.url("empty"));
    EXPECT_EQ(1, fetched.status);
    EXPECT_TRUE(fetched.hasData);
}

TEST(FtpTransfer, EscapesInThePathAreTakenBack)
{
    const FtpServer server(serving("two words.xml", "<a/>"));
    EXPECT_EQ("<a/>", fetch(server.url("two%20words.xml")).body);
    EXPECT_EQ("<a/>", fetch(server.url("two words.xml?version=1")).body);
}

TEST(FtpTransfer, AServerThatDoesNotKnowSizesIsTrustedToSayItsLastWord)
{
    FtpBehaviour behaviour = serving("file", "bytes");
    behaviour.knowsSize = false;
    const FtpServer server(behaviour);
    EXPECT_EQ("bytes", fetch(server.url("file")).body);
}

TEST(FtpTransfer, ADataConnectionThatEndsEarlyIsCutOff)
{
    FtpBehaviour behaviour = serving("file", pattern(50000));
    behaviour.cut = 30000;
    const FtpServer server(behaviour);
    const Fetched fetched = fetch(server.url("file"), [](ConnectionParams& params) { params.connectionRetries = 2; });
    EXPECT_EQ(14005, fetched.status);
    EXPECT_FALSE(fetched.hasData);
    EXPECT_EQ(3u, server.count("RETR file"));
}

TEST(FtpTransfer, AComplaintAfterTheTransferIsCutOffEvenWithoutASize)
{
    FtpBehaviour behaviour = serving("file", pattern(50000));
    behaviour.cut = 30000;
    behaviour.knowsSize = false;
    behaviour.lastReply = 426;
    const FtpServer server(behaviour);
    const Fetched fetched = fetch(server.url("file"));
    EXPECT_EQ(14005, fetched.status);
    EXPECT_FALSE(fetched.hasData);
}

TEST(FtpTransfer, AServerThatDiesWithoutALastWordHasCutOffABodyOfUnknownSize)
{
    FtpBehaviour behaviour = serving("file", pattern(50000));
    behaviour.cut = 30000;
    behaviour.knowsSize = false;
    behaviour.dies = true;
    const FtpServer server(behaviour);
    const Fetched fetched = fetch(server.url("file"));
    EXPECT_GT(fetched.status, 2);
    EXPECT_FALSE(fetched.hasData);
}

TEST(FtpTransfer, AMissingFileIsAnErrorThatIsNotRepeated)
{
    const FtpServer server(serving("file", "bytes"));
    const Fetched fetched = fetch(server.url("other"), [](ConnectionParams& params) { params.connectionRetries = 5; });
    EXPECT_GT(fetched.status, 2);
    EXPECT_FALSE(fetched.hasData);
    EXPECT_EQ(1u, server.count("RETR other"));
}

TEST(FtpTransfer, ABusyServerIsAskedAgain)
{
    FtpBehaviour behaviour = serving("file", "bytes");
    behaviour.retrReply = "450 busy";
    behaviour.retrReplyTimes = 2;
    const FtpServer server(behaviour);
    EXPECT_EQ("bytes", fetch(server.url("file"), [](ConnectionParams& params) { params.connectionRetries = 5; }).body);
    EXPECT_EQ(3u, server.count("RETR file"));
}

TEST(FtpTransfer, LogsOnAsTheGivenUser)
{
    FtpBehaviour behaviour = serving("file", "bytes");
    behaviour.user = "depot";
    behaviour.password = "pa ss";
    const FtpServer server(behaviour);
    EXPECT_EQ("bytes", fetch(server.url("file"), nullptr, false, "depot", "pa ss").body);
    EXPECT_EQ("bytes", fetch("ftp://depot:pa%20ss@127.0.0.1:" + std::to_string(server.port()) + "/file").body);
}

TEST(FtpTransfer, ARefusedUserIsALogOnFailure)
{
    FtpBehaviour behaviour = serving("file", "bytes");
    behaviour.user = "depot";
    const FtpServer server(behaviour);
    const Fetched fetched = fetch(server.url("file"), [](ConnectionParams& params) { params.connectionRetries = 5; });
    EXPECT_GT(fetched.status, 2);
    EXPECT_FALSE(fetched.hasData);
    EXPECT_EQ(1u, server.count("USER anonymous"));
}

TEST(FtpTransfer, AServerThatStallsEndsWithTheTimeOut)
{
    if (auttest::runsUnderWine())
        GTEST_SKIP() << "this WinInet sets no time-out on FTP connections and offers no way to end a read";
    FtpBehaviour behaviour = serving("file", pattern(50000));
    behaviour.cut = 30000;
    behaviour.stalls = true;
    const FtpServer server(behaviour);
    const Fetched fetched = fetch(server.url("file"), [](ConnectionParams& params) { params.timeOut = 1; });
    EXPECT_GT(fetched.status, 2);
    EXPECT_FALSE(fetched.hasData);
}

TEST(FtpTransfer, AServerThatHangsUpIsAnError)
{
    FtpBehaviour behaviour;
    behaviour.hangsUp = true;
    const FtpServer server(behaviour);
    EXPECT_GT(fetch(server.url("file")).status, 2);
}

TEST(FtpTransfer, NobodyAnswersIsAnError)
{
    std::string url;
    {
        const FtpServer gone{FtpBehaviour()};
        url = gone.url("file");
    }
    EXPECT_GT(fetch(url).status, 2);
}

TEST(FtpTransfer, AFileBeyondTheMaximumIsTooLong)
{
    const FtpServer server(serving("file", pattern(1001)));
    EXPECT_EQ(14004, fetch(server.url("file"), [](ConnectionParams& params) { params.maximumLength = 1000; }).status);
}

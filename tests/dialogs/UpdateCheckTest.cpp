// The update check: version comparison, the evaluation of answers, the
// asynchronous fetch against a loopback server, and "--check-update".
#include "LoopbackHttpServer.h"
#include "common/SupportPrinters.h"
#include "lang/AppStrings.h"
#include "app/CommandLineReports.h"
#include "dialogs/UpdateCheck.h"
#include "net/UrlTextFetch.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <optional>

namespace {

QByteArray VersionFile(const QByteArray& version, const QByteArray& date = {})
{
    QByteArray t = "; published versions\r\n[VersionInfo]\r\nLastVersion=" + version + "\r\n";
    if (!date.isEmpty())
        t += "ReleaseDate=" + date + "\r\n";
    return t;
}

TUpdateReply Reply(const QByteArray& body, int status = 200)
{
    return TUpdateReply{true, status, body};
}

// Runs the fetch in the event loop; nullopt when it never reported.
std::optional<TUrlFetchResult> Fetch(const QUrl& url, TUrlFetchOptions options = {}, qint64* elapsedMs = nullptr)
{
    TUrlTextFetch fetch;
    std::optional<TUrlFetchResult> result;
    int reports = 0;
    QEventLoop loop;
    QObject::connect(&fetch, &TUrlTextFetch::Finished, &loop, [&](const TUrlFetchResult& r) {
        result = r;
        ++reports;
        loop.quit();
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(20000);
    QElapsedTimer clock;
    clock.start();
    fetch.Start(url, options);
    loop.exec();
    if (elapsedMs)
        *elapsedMs = clock.elapsed();
    // Nothing more arrives once it has reported.
    QTimer::singleShot(100, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_LE(reports, 1);
    return result;
}

}  // namespace

TEST(UpdateCheckTest, VersionsCompareNumberByNumber)
{
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    const Case cases[] = {
        {"1.2", "1.2", 0},    {"1.3", "1.2", 1},     {"1.1", "1.2", -1},   {"1.10", "1.2", 1},
        {"1.2.0", "1.2", 0},  {"1.2.1", "1.2", 1},   {"2", "1.99", 1},     {"01.2", "1.2", 0},
        {"1.09", "1.9", 0},   {" 1.2 ", "1.2", 0},   {"1.100000000000000000001", "1.100000000000000000000", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareVersions(QLatin1String(c.a), QLatin1String(c.b)), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(CompareVersions(QLatin1String(c.b), QLatin1String(c.a)), -c.expected) << c.b << " vs " << c.a;
    }
    for (const char* bad : {"", "1.", ".1", "1..2", "1.2a", "v1.2", "1,2", "1 .2"}) {
        EXPECT_FALSE(IsUsableVersion(QLatin1String(bad))) << bad;
    }
}

// Each kind of answer against our version 1.2: outcome, shown version,
// message text.
TEST(UpdateCheckTest, AnswersGiveTheDescribedOutcomes)
{
    Lang().SetEN();
    const auto& texts = Lang().CheckUpdate;
    ASSERT_EQ(OwnVersionText(), QStringLiteral("1.2"));
    const QString waiting = QStringLiteral("Checking available updates.\nPlease wait...");

    TUpdateCheckResult r = EvaluateUpdateReply(Reply(VersionFile("1.2")), OwnVersionText());
    EXPECT_EQ(r.Outcome, TUpdateOutcome::NoUpdates);
    EXPECT_EQ(r.LastVersion, QStringLiteral("1.2"));
    EXPECT_EQ(UpdateCheckMessage(r, texts), QStringLiteral("No updates available.\nYou have the latest version."));

    r = EvaluateUpdateReply(Reply(VersionFile("1.3", "2026-12-01")), OwnVersionText());
    EXPECT_EQ(r.Outcome, TUpdateOutcome::UpdateAvailable);
    EXPECT_EQ(UpdateCheckMessage(r, texts),
              QStringLiteral("A new version is available.\n\nLatestVersion=1.3\nReleaseDate=2026-12-01"));

    // A lower version leaves the waiting message and the received lines.
    r = EvaluateUpdateReply(Reply(VersionFile("1.1")), OwnVersionText());
    EXPECT_EQ(r.Outcome, TUpdateOutcome::OlderPublished);
    EXPECT_EQ(UpdateCheckMessage(r, texts),
              waiting + QStringLiteral("\n; published versions\n[VersionInfo]\nLastVersion=1.1"));

    // 1.10 is newer than 1.2 (a plain text comparison would call it older).
    r = EvaluateUpdateReply(Reply(VersionFile("1.10")), OwnVersionText());
    EXPECT_EQ(r.Outcome, TUpdateOutcome::UpdateAvailable);
    EXPECT_EQ(r.LastVersion, QStringLiteral("1.10"));
    EXPECT_TRUE(r.ReleaseDate.isEmpty());
    EXPECT_TRUE(UpdateCheckMessage(r, texts).endsWith(QStringLiteral("\nReleaseDate=")));

    const QString cannot = QStringLiteral("Unable to retrieve version information.\nPlease try again in a few minutes.");
    const QByteArray cannotBodies[] = {
        "[VersionInfo]\r\n[Other]\r\nLastVersion=1.3\r\n",      // the section holds no entries
        "[VersionInfo]\r\nReleaseDate=today\r\n",                // no LastVersion
        "[VersionInfo]\r\nLastVersion=\r\n",                     // empty
        "[VersionInfo]\r\nLastVersion=soon\r\n",                 // not a version
        "<html><body>Welcome</body></html>",
    };
    for (const QByteArray& body : cannotBodies) {
        r = EvaluateUpdateReply(Reply(body), OwnVersionText());
        EXPECT_EQ(r.Outcome, TUpdateOutcome::CannotCheck) << body.constData();
        EXPECT_EQ(UpdateCheckMessage(r, texts), cannot);
    }
    // An error page, even one that looks like a version file.
    EXPECT_EQ(EvaluateUpdateReply(Reply(VersionFile("1.3"), 404), OwnVersionText()).Outcome,
              TUpdateOutcome::CannotCheck);

    const QString failed = QStringLiteral("Can not connect to the server.\nPlease try again in a few minutes.");
    r = EvaluateUpdateReply(TUpdateReply{}, OwnVersionText());
    EXPECT_EQ(r.Outcome, TUpdateOutcome::ConnectionFailed);
    EXPECT_EQ(UpdateCheckMessage(r, texts), failed);
    EXPECT_EQ(EvaluateUpdateReply(Reply(QByteArray()), OwnVersionText()).Outcome, TUpdateOutcome::ConnectionFailed);
    EXPECT_EQ(EvaluateUpdateReply(Reply(QByteArray("\0[VersionInfo]", 14)), OwnVersionText()).Outcome,
              TUpdateOutcome::ConnectionFailed);
}

// Encodings and the 1024-byte limit of the answer.
TEST(UpdateCheckTest, AnswerDecoding)
{
    // UTF-16 with a byte-order mark (little and big endian) is read.
    const QString text = QString::fromUtf8(VersionFile("1.3", "1 grudnia"));
    QByteArray le("\xFF\xFE");
    le.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    TUpdateCheckResult r = EvaluateUpdateReply(Reply(le), QStringLiteral("1.2"));
    EXPECT_EQ(r.Outcome, TUpdateOutcome::UpdateAvailable);
    EXPECT_EQ(r.ReleaseDate, QStringLiteral("1 grudnia"));
    QByteArray be("\xFE\xFF");
    for (QChar c : text) {
        be.append(char(c.unicode() >> 8));
        be.append(char(c.unicode() & 0xFF));
    }
    EXPECT_EQ(EvaluateUpdateReply(Reply(be), QStringLiteral("1.2")).LastVersion, QStringLiteral("1.3"));
    // UTF-8 with a mark; a zero byte ends the text.
    EXPECT_EQ(EvaluateUpdateReply(Reply("\xEF\xBB\xBF" + VersionFile("1.2")), QStringLiteral("1.2")).Outcome,
              TUpdateOutcome::NoUpdates);
    EXPECT_EQ(DecodeUpdateReply(QByteArray("abc\0def", 7)), QStringLiteral("abc"));

    // Keys past the first 1024 bytes are not seen.
    QByteArray big = "[VersionInfo]\r\nReleaseDate=x\r\n;" + QByteArray(1100, 'p') + "\r\nLastVersion=1.3\r\n";
    EXPECT_EQ(EvaluateUpdateReply(Reply(big), QStringLiteral("1.2")).Outcome, TUpdateOutcome::CannotCheck);
    EXPECT_EQ(DecodeUpdateReply(QByteArray(5000, 'a')).size(), kUpdateReplyLimit);

    // A version on the line the limit cuts is no version, whether the cut
    // shortened it ("1.25" read as "1.2") or fell just before its line break.
    for (const QByteArray& version : {QByteArray("1.25"), QByteArray("1.3"), QByteArray("1.2")}) {
        SCOPED_TRACE(version.constData());
        QByteArray head = "[VersionInfo]\r\n;";
        head += QByteArray(kUpdateReplyLimit - head.size() - 2 - 15, 'p') + "\r\n";
        const QByteArray served = head + "LastVersion=" + version + "\r\n";
        ASSERT_GT(served.size(), kUpdateReplyLimit);
        const QByteArray received = served.left(kUpdateReplyLimit);  // as the fetch keeps it
        r = EvaluateUpdateReply(Reply(received), QStringLiteral("1.2"));
        EXPECT_EQ(r.Outcome, TUpdateOutcome::CannotCheck) << received.right(20).constData();
        EXPECT_TRUE(r.LastVersion.isEmpty());
    }
    // Cut right after a line break: the last line is whole.
    QByteArray exact = "[VersionInfo]\r\nLastVersion=1.3\r\n;";
    exact += QByteArray(kUpdateReplyLimit - exact.size() - 2, 'p') + "\r\n";
    ASSERT_EQ(exact.size(), kUpdateReplyLimit);
    EXPECT_EQ(EvaluateUpdateReply(Reply(exact), QStringLiteral("1.2")).LastVersion, QStringLiteral("1.3"));

    // Random bytes never crash and never give a version.
    QRandomGenerator gen(1234);
    for (int i = 0; i < 200; ++i) {
        QByteArray junk(int(gen.bounded(1, 3000)), Qt::Uninitialized);
        for (char& c : junk)
            c = char(gen.bounded(256));
        const TUpdateCheckResult j = EvaluateUpdateReply(Reply(junk), QStringLiteral("1.2"));
        EXPECT_FALSE(IsCompletedCheck(j.Outcome));
    }
}

class UpdateFetchTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_Server.isListening()); }
    TLoopbackHttpServer m_Server;
};

TEST_F(UpdateFetchTest, ServedVersionFileAndRequestHeaders)
{
    m_Server.Serve(QStringLiteral("/version.ini"), VersionFile("1.3", "2026-12-01"));
    const auto r = Fetch(m_Server.Url(QStringLiteral("/version.ini")));
    ASSERT_TRUE(r.has_value());
    EXPECT_TRUE(r->Reply.bReached);
    EXPECT_EQ(r->Reply.HttpStatus, 200);
    EXPECT_EQ(r->Reply.Body, VersionFile("1.3", "2026-12-01"));
    EXPECT_EQ(EvaluateUpdateReply(r->Reply, QStringLiteral("1.2")).Outcome, TUpdateOutcome::UpdateAvailable);

    ASSERT_EQ(m_Server.RequestCount(), 1);
    const QByteArray req = m_Server.Requests().first();
    EXPECT_TRUE(req.startsWith("GET /version.ini HTTP/1.1")) << req.constData();
    EXPECT_TRUE(req.contains("\r\nUser-Agent: Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.1)")) << req.constData();
    EXPECT_TRUE(req.contains("\r\nAccept: */*")) << req.constData();
    EXPECT_TRUE(req.contains("\r\nCache-Control: no-cache")) << req.constData();
}

TEST_F(UpdateFetchTest, ErrorPagesLimitsAndRedirects)
{
    // 404: the server answered, the check cannot use it.
    auto r = Fetch(m_Server.Url(QStringLiteral("/missing.ini")));
    ASSERT_TRUE(r.has_value());
    EXPECT_TRUE(r->Reply.bReached);
    EXPECT_EQ(r->Reply.HttpStatus, 404);
    EXPECT_EQ(EvaluateUpdateReply(r->Reply, QStringLiteral("1.2")).Outcome, TUpdateOutcome::CannotCheck);

    // A big body: only the first 1024 bytes are kept.
    QByteArray big = VersionFile("1.2") + ";" + QByteArray(200000, 'x') + "\r\n";
    m_Server.Serve(QStringLiteral("/big.ini"), big);
    r = Fetch(m_Server.Url(QStringLiteral("/big.ini")));
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->Reply.Body, big.left(kUpdateReplyLimit));
    EXPECT_EQ(EvaluateUpdateReply(r->Reply, QStringLiteral("1.2")).Outcome, TUpdateOutcome::NoUpdates);

    // One redirect is followed.
    m_Server.Serve(QStringLiteral("/new.ini"), VersionFile("1.10"));
    m_Server.Redirect(QStringLiteral("/old.ini"), m_Server.Url(QStringLiteral("/new.ini")).toString());
    r = Fetch(m_Server.Url(QStringLiteral("/old.ini")));
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(EvaluateUpdateReply(r->Reply, QStringLiteral("1.2")).LastVersion, QStringLiteral("1.10"));

    // A redirect loop ends at the limit as a failure.
    m_Server.Redirect(QStringLiteral("/loop.ini"), m_Server.Url(QStringLiteral("/loop.ini")).toString());
    const int before = m_Server.RequestCount();
    TUrlFetchOptions options;
    options.MaxRedirects = 3;
    r = Fetch(m_Server.Url(QStringLiteral("/loop.ini")), options);
    ASSERT_TRUE(r.has_value());
    EXPECT_FALSE(r->Reply.bReached);
    EXPECT_FALSE(r->ErrorText.isEmpty());
    // The first request and three redirects; Qt's HTTP layer may send one of
    // them twice when the server's close races with it (seen under load), so
    // the loop is bounded at one more, never followed further.
    const QList<QByteArray> loopRequests = m_Server.Requests().mid(before);
    const auto loops = std::count_if(loopRequests.begin(), loopRequests.end(),
        [](const QByteArray& req) { return req.startsWith("GET /loop.ini "); });
    EXPECT_GE(loops, 4);
    EXPECT_LE(loops, 5);
    EXPECT_EQ(EvaluateUpdateReply(r->Reply, QStringLiteral("1.2")).Outcome, TUpdateOutcome::ConnectionFailed);
}

TEST_F(UpdateFetchTest, NoServerAndSilentServer)
{
    // Nobody listens on a port that was just closed.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    auto r = Fetch(QUrl(QStringLiteral("http://127.0.0.1:%1/version.ini").arg(port)));
    ASSERT_TRUE(r.has_value());
    EXPECT_FALSE(r->Reply.bReached);
    EXPECT_FALSE(r->bTimedOut);

    // A server that accepts but never answers: the time limit ends it.
    m_Server.Silent(QStringLiteral("/silent.ini"));
    TUrlFetchOptions options;
    options.TimeLimitMs = 700;
    qint64 elapsed = 0;
    r = Fetch(m_Server.Url(QStringLiteral("/silent.ini")), options, &elapsed);
    ASSERT_TRUE(r.has_value());
    EXPECT_TRUE(r->bTimedOut);
    EXPECT_FALSE(r->Reply.bReached);
    EXPECT_GE(elapsed, 650);
    EXPECT_LT(elapsed, 10000);
}

// HTTPS needs a TLS backend in the network library; a refused HTTPS
// connection fails quickly and cleanly.
TEST_F(UpdateFetchTest, HttpsBackendPresent)
{
    EXPECT_TRUE(QSslSocket::supportsSsl()) << QSslSocket::activeBackend().toStdString();
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    const auto r = Fetch(QUrl(QStringLiteral("https://127.0.0.1:%1/version.ini").arg(port)));
    ASSERT_TRUE(r.has_value());
    EXPECT_FALSE(r->Reply.bReached);
    EXPECT_FALSE(r->bTimedOut);
    // A plain HTTP server behind an https address never completes the
    // handshake: a failure within the time limit, not a hang.
    m_Server.Serve(QStringLiteral("/version.ini"), VersionFile("1.2"));
    QUrl url = m_Server.Url(QStringLiteral("/version.ini"));
    url.setScheme(QStringLiteral("https"));
    TUrlFetchOptions options;
    options.TimeLimitMs = 1500;
    const auto tls = Fetch(url, options);
    ASSERT_TRUE(tls.has_value());
    EXPECT_FALSE(tls->Reply.bReached);
    EXPECT_FALSE(tls->ErrorText.isEmpty());
}

// A new Start abandons the running request: only the second reports.
TEST_F(UpdateFetchTest, RestartReportsOnce)
{
    m_Server.Silent(QStringLiteral("/silent.ini"));
    m_Server.Serve(QStringLiteral("/version.ini"), VersionFile("1.2"));
    TUrlTextFetch fetch;
    QList<TUrlFetchResult> results;
    QEventLoop loop;
    QObject::connect(&fetch, &TUrlTextFetch::Finished, &loop, [&](const TUrlFetchResult& r) { results.append(r); });
    fetch.Start(m_Server.Url(QStringLiteral("/silent.ini")));
    EXPECT_TRUE(fetch.IsRunning());
    fetch.Start(m_Server.Url(QStringLiteral("/version.ini")));
    QTimer::singleShot(1500, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results.first().Reply.Body, VersionFile("1.2"));
    EXPECT_FALSE(fetch.IsRunning());
}

// The program itself: a copy of it beside a settings file that points
// UpdateUrl at the loopback server.
class CheckUpdateSwitchTest : public UpdateFetchTest {
protected:
    void SetUp() override
    {
        UpdateFetchTest::SetUp();
        const QString program = QStringLiteral(VEXLOR_BINARY_DIR "/vexlor");
        if (!QFileInfo(program).isExecutable())
            GTEST_SKIP() << "build the vexlor target first";
        ASSERT_TRUE(m_Dir.isValid());
        ASSERT_TRUE(QFile::copy(program, m_Dir.filePath(QStringLiteral("vexlor"))));
    }

    void WriteSettings(const QString& updateUrl)
    {
        QFile f(m_Dir.filePath(QStringLiteral("Vexlor.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[MAIN]\r\nLeft=10\r\nUpdateUrl=" + updateUrl.toUtf8() + "\r\n");
    }

    struct TRun {
        int ExitCode = -1;
        QString Out;
        QString Err;
    };
    // Runs the copy while this process's event loop serves its request.
    TRun Run()
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        p.setProcessEnvironment(env);
        QEventLoop loop;
        QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(&p, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        p.start(m_Dir.filePath(QStringLiteral("vexlor")), {QStringLiteral("--check-update")});
        loop.exec();
        TRun r;
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished();
            return r;
        }
        r.ExitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.Out = QString::fromUtf8(p.readAllStandardOutput());
        r.Err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }
    QTemporaryDir m_Dir;
};

TEST_F(CheckUpdateSwitchTest, PrintsTheMessageAndExitCode)
{
    struct Case {
        const char* path;
        QByteArray body;
        int exitCode;
        QString firstLine;
    };
    const QString available = QStringLiteral("A new version is available.");
    const QString cannot = QStringLiteral("Unable to retrieve version information.");
    const QString waiting = QStringLiteral("Checking available updates.");
    const QList<Case> cases = {
        {"/same.ini", VersionFile("1.2"), 0, QStringLiteral("No updates available.")},
        {"/newer.ini", VersionFile("1.10", "2027-01-02"), 0, available},
        {"/older.ini", VersionFile("1.1"), 0, waiting},
        {"/empty.ini", "[VersionInfo]\r\n", 1, cannot},
    };
    for (const Case& c : cases) {
        m_Server.Serve(QLatin1String(c.path), c.body);
        WriteSettings(m_Server.Url(QLatin1String(c.path)).toString());
        const TRun r = Run();
        EXPECT_EQ(r.ExitCode, c.exitCode) << c.path << "\n" << r.Out.toStdString();
        EXPECT_TRUE(r.Out.startsWith(c.firstLine + QLatin1Char('\n'))) << c.path << "\n" << r.Out.toStdString();
        if (c.exitCode == 0) {
            EXPECT_TRUE(r.Out.contains(QStringLiteral("[VersionInfo]\n"))) << r.Out.toStdString();
        }
    }
    const TRun newer = [&] {
        WriteSettings(m_Server.Url(QStringLiteral("/newer.ini")).toString());
        return Run();
    }();
    EXPECT_TRUE(newer.Out.contains(QStringLiteral("\nLatestVersion=1.10\nReleaseDate=2027-01-02\n")))
        << newer.Out.toStdString();

    // 404 and no server at all: 1.
    WriteSettings(m_Server.Url(QStringLiteral("/nothing-here")).toString());
    TRun r = Run();
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_TRUE(r.Out.startsWith(cannot)) << r.Out.toStdString();
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    WriteSettings(QStringLiteral("http://127.0.0.1:%1/version.ini").arg(port));
    r = Run();
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_TRUE(r.Out.startsWith(QStringLiteral("Can not connect to the server.\n"))) << r.Out.toStdString();
}

// What the server sends is printed with its control characters escaped, and
// a version line that the size limit cut is no version (exit 1).
TEST_F(CheckUpdateSwitchTest, ServerTextIsPrintedEscapedAndACutVersionIsNone)
{
    m_Server.Serve(QStringLiteral("/hostile.ini"),
                   VersionFile("1.3", "\x1b]0;owned\x07\x1b[2J\x9b" "31m") + "Note=\x1b[1A\rfake\r\n");
    WriteSettings(m_Server.Url(QStringLiteral("/hostile.ini")).toString());
    TRun r = Run();
    EXPECT_EQ(r.ExitCode, 0) << r.Out.toStdString();
    EXPECT_FALSE(r.Out.contains(QChar(0x1b))) << r.Out.toStdString();
    EXPECT_FALSE(r.Out.contains(QChar(0x07))) << r.Out.toStdString();
    EXPECT_TRUE(r.Out.contains(QStringLiteral("\nReleaseDate=\\x1B]0;owned\\x07\\x1B[2J")))
        << r.Out.toStdString();
    // A lone carriage return ends a line of the answer: it cannot overwrite.
    EXPECT_TRUE(r.Out.contains(QStringLiteral("\nNote=\\x1B[1A\nfake\n"))) << r.Out.toStdString();

    QByteArray cut = "[VersionInfo]\r\n;";
    cut += QByteArray(kUpdateReplyLimit - cut.size() - 2 - 15, 'p') + "\r\nLastVersion=1.25\r\n";
    m_Server.Serve(QStringLiteral("/cut.ini"), cut);
    WriteSettings(m_Server.Url(QStringLiteral("/cut.ini")).toString());
    r = Run();
    EXPECT_EQ(r.ExitCode, 1) << r.Out.toStdString();
    EXPECT_TRUE(r.Out.startsWith(QStringLiteral("Unable to retrieve version information.\n"))) << r.Out.toStdString();
}

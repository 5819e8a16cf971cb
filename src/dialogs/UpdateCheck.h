#pragma once
// The update check without windows: how the published version file is read
// and compared with the program's own version, and the texts the check shows.
// The fetch itself is TUrlTextFetch (net/UrlTextFetch.h).
#include <QByteArray>
#include <QString>
#include <QStringList>

struct TCheckUpdateModuleStrings;

// At most this many bytes of the answer are looked at.
inline constexpr int kUpdateReplyLimit = 1024;

// The program's own version as the check compares it.
QString OwnVersionText();

// The text of an answer: a UTF-8 or UTF-16 byte-order mark selects that
// encoding, otherwise UTF-8 (invalid bytes read as Latin-1). Only the first
// kUpdateReplyLimit bytes count; without a UTF-16 mark the text ends at the
// first zero byte.
QString DecodeUpdateReply(const QByteArray& body);

// True for a version made of decimal numbers joined by single points
// ("1", "1.2", "1.10.3"), blanks around it ignored.
bool IsUsableVersion(const QString& version);

// Compares two usable versions number by number, a missing part counting as
// 0: -1 when a is lower, 0 when equal, 1 when higher. 1.10 is higher than
// 1.2, and 1.2 equals 1.2.0. Numbers of any length compare correctly.
int CompareVersions(const QString& a, const QString& b);

enum class TUpdateOutcome {
    ConnectionFailed,   // nothing usable came back from the server
    CannotCheck,        // an answer without a usable [VersionInfo] LastVersion
    NoUpdates,          // the published version equals ours
    UpdateAvailable,    // a newer version is published
    OlderPublished,     // the published version is lower than ours
};

struct TUpdateCheckResult {
    TUpdateOutcome Outcome = TUpdateOutcome::ConnectionFailed;
    QString LastVersion;        // as published (trimmed); empty unless usable
    QString ReleaseDate;        // as published; may be empty
    QStringList ReceivedLines;  // the decoded answer cut into lines
};

// What a completed request gave, as the check sees it.
struct TUpdateReply {
    bool bReached = false;   // an HTTP answer arrived
    int HttpStatus = 0;      // 0 when unknown
    QByteArray Body;         // at most kUpdateReplyLimit bytes
};

// Evaluates an answer against ownVersion. No answer or an empty body gives
// ConnectionFailed; an HTTP error status (400 and above) or a body without
// a usable [VersionInfo] LastVersion gives CannotCheck. A body of
// kUpdateReplyLimit bytes or more was cut at the limit: its last line counts
// only when a line break ends it (a version cut short is no version).
TUpdateCheckResult EvaluateUpdateReply(const TUpdateReply& reply, const QString& ownVersion);

// The text of the message box for a result (line breaks as "\n"), built from
// the interface texts: the waiting message plus the received lines for a
// lower published version, otherwise the outcome's own message.
QString UpdateCheckMessage(const TUpdateCheckResult& result, const TCheckUpdateModuleStrings& texts);

// The message shown while the check runs.
QString UpdateCheckWaitingMessage(const TCheckUpdateModuleStrings& texts);

// True for the outcomes of a completed check (the server answered with a
// usable version).
bool IsCompletedCheck(TUpdateOutcome outcome);

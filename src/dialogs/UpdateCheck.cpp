/*
 * Turns the raw body of the update request into an outcome and a message. DecodeUpdateReply limits
 * and decodes the bytes. EvaluateUpdateReply reads the [VersionInfo] section through TIniFile and
 * compares LastVersion with the program's version through CompareVersions. UpdateCheckMessage maps
 * the outcome to an interface text. Version numbers stay strings of digits and are never converted
 * to integers, so parts of any length compare correctly.
 */
#include "dialogs/UpdateCheck.h"

#include "lang/AppStrings.h"
#include "lang/LangText.h"
#include "support/FileUtils.h"
#include "support/IniFile.h"
#include "support/TextUtils.h"

#include <QRegularExpression>

namespace {

const QString kVersionSection = QStringLiteral("VersionInfo");

// The numbers of a usable version, leading zeros removed (so "010" and "10"
// compare equal and long numbers compare by length, then by digits).
QStringList VersionParts(const QString& version)
{
    QStringList parts = version.trimmed().split(QLatin1Char('.'));
    for (QString& p : parts) {
        int i = 0;
        // Stops one character before the end, so a part made only of zeros keeps one "0": "007"
        // gives "7", and "000" gives "0".
        while (i < p.size() - 1 && p.at(i) == QLatin1Char('0'))
            ++i;
        p = p.mid(i);
    }
    return parts;
}

int CompareNumberTexts(const QString& a, const QString& b)
{
    // Correct only for digit strings without leading zeros. Then the longer string is larger ("10"
    // above "9"), and strings of equal length compare character by character.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    const int c = QString::compare(a, b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// A table text with its line breaks as "\n".
QString Expand(const QString& text)
{
    // Expands the text, then turns CR LF line breaks into "\n".
    return ExpandLangText(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

bool HasUtf16Mark(const QByteArray& bytes)
{
    return bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
}

}  // namespace

QString OwnVersionText()
{
    return QStringLiteral(VEXLOR_VERSION);
}

QString DecodeUpdateReply(const QByteArray& body)
{
    QByteArray bytes = body.left(kUpdateReplyLimit);
    if (!HasUtf16Mark(bytes)) {
        // Without a UTF-16 mark, everything from the first zero byte on is dropped. In UTF-16,
        // zero bytes are halves of characters and must stay.
        const qsizetype zero = bytes.indexOf('\0');
        if (zero >= 0)
            bytes.truncate(zero);
    } else if (bytes.size() % 2 != 0) {
        bytes.chop(1);  // a half character cut off by the limit
    }
    return DecodeTextBytes(bytes);
}

bool IsUsableVersion(const QString& version)
{
    static const QRegularExpression re(QStringLiteral("^[0-9]+(\\.[0-9]+)*$"));
    return re.match(version.trimmed()).hasMatch();
}

int CompareVersions(const QString& a, const QString& b)
{
    const QStringList pa = VersionParts(a);
    const QStringList pb = VersionParts(b);
    const qsizetype n = std::max(pa.size(), pb.size());
    for (qsizetype i = 0; i < n; ++i) {
        // A missing part counts as "0": "1.2" against "1.2.0" compares "0" with "0" at the third
        // place and gives 0.
        const QString x = i < pa.size() ? pa.at(i) : QStringLiteral("0");
        const QString y = i < pb.size() ? pb.at(i) : QStringLiteral("0");
        if (const int c = CompareNumberTexts(x, y); c != 0)
            return c;
    }
    return 0;
}

TUpdateCheckResult EvaluateUpdateReply(const TUpdateReply& reply, const QString& ownVersion)
{
    TUpdateCheckResult r;
    if (!reply.bReached || reply.Body.isEmpty()) {
        r.Outcome = TUpdateOutcome::ConnectionFailed;
        return r;
    }
    const QString text = DecodeUpdateReply(reply.Body);
    r.ReceivedLines = SplitTextLines(text);
    // A body that decodes to nothing, such as one that starts with a zero byte, counts as no
    // answer rather than as a bad one.
    if (text.isEmpty()) {
        r.Outcome = TUpdateOutcome::ConnectionFailed;
        return r;
    }
    r.Outcome = TUpdateOutcome::CannotCheck;
    // On an HTTP error status the received lines are kept for the message, but no version is read
    // from them.
    if (reply.HttpStatus >= 400)
        return r;

    // An answer that fills the limit was cut there: its last line may be the
    // start of a longer one ("LastVersion=1.2" of "LastVersion=1.25"), so it
    // is read only when a line break ends it.
    QStringList lines = r.ReceivedLines;
    // Decoding has already dropped everything past kUpdateReplyLimit, so a body at or above the
    // limit is treated as cut.
    const bool cut = reply.Body.size() >= kUpdateReplyLimit;
    if (cut && !lines.isEmpty() && !text.endsWith(QLatin1Char('\n')) && !text.endsWith(QLatin1Char('\r')))
        lines.removeLast();
    TIniFile ini;
    ini.LoadFromText(lines.join(QLatin1Char('\n')));
    // A body without the section, or with an empty section, ends as CannotCheck.
    if (ini.Keys(kVersionSection).isEmpty())
        return r;
    const QString published = ini.ReadString(kVersionSection, QStringLiteral("LastVersion")).trimmed();
    if (!IsUsableVersion(published))
        return r;
    r.LastVersion = published;
    r.ReleaseDate = ini.ReadString(kVersionSection, QStringLiteral("ReleaseDate")).trimmed();
    const int c = CompareVersions(published, ownVersion);
    // c above 0 means the published version is higher than ours.
    r.Outcome = c == 0 ? TUpdateOutcome::NoUpdates
                       : (c > 0 ? TUpdateOutcome::UpdateAvailable : TUpdateOutcome::OlderPublished);
    return r;
}

QString UpdateCheckWaitingMessage(const TCheckUpdateModuleStrings& texts)
{
    return Expand(texts.CheckingUpdates);
}

QString UpdateCheckMessage(const TUpdateCheckResult& result, const TCheckUpdateModuleStrings& texts)
{
    switch (result.Outcome) {
    case TUpdateOutcome::ConnectionFailed: return Expand(texts.ConnectionFailed);
    case TUpdateOutcome::CannotCheck: return Expand(texts.CannotCheck);
    case TUpdateOutcome::NoUpdates: return Expand(texts.NoUpdates);
    case TUpdateOutcome::UpdateAvailable:
        return Expand(texts.UpdatesAvailable) + QStringLiteral("\n\nLatestVersion=") + result.LastVersion +
               QStringLiteral("\nReleaseDate=") + result.ReleaseDate;
    case TUpdateOutcome::OlderPublished:
        // For a lower published version, the message is the waiting text followed by the raw
        // answer.
        return UpdateCheckWaitingMessage(texts) + QLatin1Char('\n') + result.ReceivedLines.join(QLatin1Char('\n'));
    }
    return {};
}

bool IsCompletedCheck(TUpdateOutcome outcome)
{
    // ConnectionFailed and CannotCheck are the only outcomes left out.
    return outcome == TUpdateOutcome::NoUpdates || outcome == TUpdateOutcome::UpdateAvailable ||
           outcome == TUpdateOutcome::OlderPublished;
}

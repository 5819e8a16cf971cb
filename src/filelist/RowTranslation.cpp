/*
 * Puts row texts that were made from the string table into another language. A status is looked up
 * among the [MAIN] texts of the source table, and the text at the same position in the target
 * table replaces it. Both lists come from ForEachText in key-list order, so position i names the
 * same key in each. A "%s" form becomes a regular expression whose captures fill the target form,
 * and an error text followed by an exit code keeps its code. Audio summaries get the channels
 * label swapped, scan types are swapped only when the whole text matches, and TranslateRowTexts
 * builds both lists once and writes only the cells that changed.
 */
#include "filelist/RowTranslation.h"

#include "filelist/FileListColumns.h"
#include "filelist/FileListModel.h"
#include "lang/AppStrings.h"

#include <QRegularExpression>

#include <optional>

using namespace FileList;

namespace {

// The [MAIN] texts of a table, in key order.
QStringList MainTexts(const TAppStrings& strings)
{
    TAppStrings copy = strings;  // ForEachText hands out writable texts
    QStringList texts;
    // Only the MAIN section is collected, so the list lines up key by key with the same call on
    // another table.
    copy.ForEachText([&texts](const char* section, const char*, QString& text) {
        if (qstrcmp(section, "MAIN") == 0)
            texts.append(text);
    });
    return texts;
}

// text with its "%s" replaced by values, in order.
QString Filled(QString text, const QStringList& values)
{
    for (const QString& v : values) {
        // Each value takes the first "%s" still left, so Filled("%s of %s", {"3", "7"}) gives "3
        // of 7". Values beyond the placeholders are dropped, and placeholders beyond the values
        // stay.
        const qsizetype at = text.indexOf(QStringLiteral("%s"));
        if (at < 0)
            break;
        text.replace(at, 2, v);
    }
    return text;
}

// The status in to's words, when from's text (or one of its forms) makes it.
std::optional<QString> FromOneText(const QString& status, const QString& from, const QString& to)
{
    // A language file can blank a text. An empty text would be a prefix of every status, so it
    // never matches.
    if (from.isEmpty())
        return std::nullopt;
    if (status == from)
        return to;
    if (from.contains(QStringLiteral("%s"))) {
        // The literal parts are escaped so dots and brackets in a text match themselves. For
        // example, "Done with %s decoding errors" becomes ^Done with (.*) decoding errors$, and
        // the captured "3" is filled into the target form.
        QStringList parts = from.split(QStringLiteral("%s"));
        for (QString& part : parts)
            part = QRegularExpression::escape(part);
        const QString pattern = parts.join(QStringLiteral("(.*)"));
        const QRegularExpressionMatch m
            = QRegularExpression(QLatin1Char('^') + pattern + QLatin1Char('$')).match(status);
        if (m.hasMatch())
            return Filled(to, m.capturedTexts().mid(1));
        return std::nullopt;
    }
    // "Error (1)", "Error = 255": the text and the exit code.
    static const QRegularExpression kCodeTail(QStringLiteral("^( \\(-?\\d+\\)| = -?\\d+)$"));
    // With from "Error", the status "Error (1)" leaves the tail " (1)", which matches, so the
    // result is to + " (1)". "Error - output check failed" leaves a tail that does not match.
    if (status.startsWith(from) && kCodeTail.match(status.mid(from.size())).hasMatch())
        return to + status.mid(from.size());
    return std::nullopt;
}

QString TranslatedAudio(const QString& audio, const TAppStrings& from, const TAppStrings& to)
{
    const QString label = from.FileInfo.lblChannels;
    // Nothing to swap when the source label is blank or both languages use the same label.
    if (label.isEmpty() || label == to.FileInfo.lblChannels)
        return audio;
    // The label must start the summary or follow ", " and be followed by a space and digits at the
    // end. Only that last part is rewritten, for example "AAC, Channels: 2" to ", " + target label
    // + " 2".
    const QRegularExpression channels(
        QStringLiteral("(^|, )") + QRegularExpression::escape(label) + QStringLiteral("( \\d+)$"));
    QString out = audio;
    const QRegularExpressionMatch m = channels.match(audio);
    if (m.hasMatch())
        out.replace(m.capturedStart(), m.capturedLength(), m.captured(1) + to.FileInfo.lblChannels + m.captured(2));
    return out;
}

QString TranslatedScanType(const QString& scan, const TAppStrings& from, const TAppStrings& to)
{
    // Only a whole-text match is swapped; any other value passes through.
    if (scan == from.FileInfo.ScanType_Interlaced)
        return to.FileInfo.ScanType_Interlaced;
    if (scan == from.FileInfo.ScanType_Progressive)
        return to.FileInfo.ScanType_Progressive;
    return scan;
}

QString TranslatedWith(const QString& status, const QStringList& from, const QStringList& to)
{
    // Whole texts first: "Error - output check failed" is not "Error" with a tail.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < from.size() && i < to.size(); ++i) {
            const bool whole = status == from.at(i);
            // Pass 0 tries only the entries equal to the status, and pass 1 tries only the rest,
            // by pattern or code tail.
            if (whole != (pass == 0))
                continue;
            if (const std::optional<QString> t = FromOneText(status, from.at(i), to.at(i)))
                return *t;
        }
    return status;
}

}  // namespace

QString TranslatedStatus(const QString& status, const TAppStrings& from, const TAppStrings& to)
{
    // An empty status returns early, before the two text lists are built.
    if (status.isEmpty())
        return status;
    // Both lists are built on every call; TranslateRowTexts builds them once for all rows instead.
    return TranslatedWith(status, MainTexts(from), MainTexts(to));
}

void TranslateRowTexts(TFileListModel& model, const TAppStrings& from, const TAppStrings& to)
{
    const QStringList fromTexts = MainTexts(from);
    const QStringList toTexts = MainTexts(to);
    for (int row = 0; row < model.RowCount(); ++row) {
        const TFileListRow r = model.Row(row);
        const QString status = r.Status.isEmpty() ? r.Status : TranslatedWith(r.Status, fromTexts, toTexts);
        const QString audio = TranslatedAudio(r.Audio, from, to);
        const QString scan = TranslatedScanType(r.VideoScanType, from, to);
        // Only texts that differ are written, so unchanged rows emit no dataChanged.
        if (status != r.Status)
            model.SetStatus(row, status);
        if (audio != r.Audio)
            model.SetValue(row, colAudio, audio);
        if (scan != r.VideoScanType)
            model.SetValue(row, colVideoScanType, scan);
    }
}

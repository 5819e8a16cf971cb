/*
 * Builds the list of visual styles from one folder and tracks which entry is active. GetStyles
 * always puts the built-in Windows entry at position 0. It then appends one entry for each
 * readable, valid, uniquely named .qss file, and adds a line to m_problems for every file it
 * skips. The lookups and SetStyle, SetNextStyle and SetWindowsStyle only move m_activeIndex within
 * that list, so the list is never empty and index 0 is always Windows.
 */
#include "style/VisualStyles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "style/StyleSheetCheck.h"
#include "support/FileUtils.h"

#include <algorithm>

namespace {

// Style sheets are small; a bigger file is not one.
constexpr qint64 kMaxSheetBytes = 4 * 1024 * 1024;

// The built-in entry carries only a name; it has no file and no sheet, and its Index is 0 from the
// struct default.
TVisualStyle WindowsStyle()
{
    TVisualStyle s;
    s.Name = QStringLiteral("Windows");
    return s;
}

}  // namespace

TVisualStyles::TVisualStyles(const QString& directory)
    : m_directory(directory)
{
    GetStyles();
}

void TVisualStyles::GetStyles()
{
    // Resetting to Windows before touching the folder means a missing or empty folder still leaves
    // one valid, active entry.
    m_styles = {WindowsStyle()};
    m_activeIndex = 0;
    m_problems.clear();
    const QDir dir(m_directory);
    m_bFolderFound = !m_directory.isEmpty() && dir.exists();
    if (!m_bFolderFound) {
        m_problems << QStringLiteral("Styles folder \"%1\" not found; only the Windows style is available.")
                          .arg(QDir::toNativeSeparators(m_directory));
        return;
    }
    QStringList names
        = dir.entryList({QStringLiteral("*.qss")}, QDir::Files | QDir::Hidden | QDir::CaseSensitive, QDir::NoSort);
    // The pattern above is case-sensitive on some systems; take every case.
    for (const QString& n : dir.entryList(QDir::Files | QDir::Hidden, QDir::NoSort))
        if (n.endsWith(QLatin1String(".qss"), Qt::CaseInsensitive) && !names.contains(n))
            names << n;
    // Names that differ only in case sort next to each other, and the tie is broken by code unit
    // so the order is fixed. For example, "Dark.qss" comes before "dark.qss", and the second is
    // then skipped because its name repeats "Dark" without regard to case.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    for (const QString& n : names) {
        const QString path = dir.filePath(n);
        const QString shown = QDir::toNativeSeparators(path);
        QFile f(path);
        // The size is checked before reading, so an oversized file is rejected without being
        // loaded; a file that cannot be opened gets the same message.
        if (f.size() > kMaxSheetBytes || !f.open(QIODevice::ReadOnly)) {
            m_problems << QStringLiteral("Style file \"%1\" cannot be read; skipped.").arg(shown);
            continue;
        }
        // Reads at most one byte past the limit, so a file that grew after the size check still
        // cannot make the read unbounded.
        const QByteArray bytes = f.read(kMaxSheetBytes + 1);
        QString error;
        const QString text = DecodeTextBytes(bytes);
        if (!CheckStyleSheet(text, &error)) {
            m_problems
                << QStringLiteral("Style file \"%1\" is not a valid style sheet (%2); skipped.").arg(shown, error);
            continue;
        }
        TVisualStyle s;
        // completeBaseName drops only the last suffix, so "Blue.Night.qss" gives "Blue.Night". A
        // name made only of blanks trims to empty and is skipped.
        s.Name = QFileInfo(n).completeBaseName().trimmed();
        if (s.Name.isEmpty() || GetStyleIndex(s.Name) >= 0) {
            m_problems << QStringLiteral("Style file \"%1\" repeats the name of another style; skipped.").arg(shown);
            continue;
        }
        // Taken before the append, so Index equals the entry's position in m_styles.
        s.Index = Count();
        s.FileName = path;
        s.Sheet = text;
        m_styles.append(s);
    }
}

int TVisualStyles::GetStyleIndex(const QString& name) const
{
    // Trimmed just as the stored names were, so " dark " finds "Dark".
    const QString wanted = name.trimmed();
    for (int i = 0; i < Count(); ++i)
        if (m_styles.at(i).Name.compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool TVisualStyles::SetStyle(const QString& name)
{
    const int index = GetStyleIndex(name);
    if (index < 0)
        return false;
    m_activeIndex = index;
    return true;
}

void TVisualStyles::SetNextStyle()
{
    // Count() is at least 1 because of the Windows entry, so the modulo never divides by zero;
    // with 3 entries, index 2 wraps to 0.
    m_activeIndex = (m_activeIndex + 1) % Count();
}

void TVisualStyles::SetWindowsStyle()
{
    m_activeIndex = 0;
}

QStringList TVisualStyles::Names() const
{
    QStringList names;
    for (const TVisualStyle& s : m_styles)
        names << s.Name;
    return names;
}

QString TVisualStyles::AsText() const
{
    QString t;
    for (const TVisualStyle& s : m_styles)
        t += s.Name + QStringLiteral("\r\n");
    t += QStringLiteral("\r\n");
    for (const TVisualStyle& s : m_styles)
        t += QStringLiteral("Index: %1 / Name: %2\r\n").arg(s.Index).arg(s.Name);
    t += QStringLiteral("\r\nActive style index: %1").arg(m_activeIndex);
    return t;
}

/*
 * Keeps the map from extension keys to image-list indexes behind TFileIcons. Every lookup first
 * reduces its input to the upper-case dotted form, so ".mkv", "mkv" and "MKV " all reach the same
 * entry. New keys are filled in one of two ways: by the provider, through GetFileIconIndex, or by
 * a caller-supplied image adder, through AddIcon.
 */
#include "filelist/FileIcons.h"

TFileIcons::TFileIcons(TIconProvider provider) : m_provider(std::move(provider)) {}

QString TFileIcons::FileIconKey(const QString& fName)
{
    // Only a dot after the last slash counts, so "/films.old/readme" has no extension and gets the
    // empty key.
    const int slash = fName.lastIndexOf(QLatin1Char('/'));
    const int dot = fName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot < slash)
        return {};
    return fName.mid(dot).toUpper().trimmed();
}

QString TFileIcons::NormalizeKey(const QString& ext)
{
    QString key = ext.toUpper().trimmed();
    if (!key.startsWith(QLatin1Char('.')))
        key.prepend(QLatin1Char('.'));
    return key;
}

int TFileIcons::GetFileIconIndex(const QString& fName)
{
    const QString key = FileIconKey(fName);
    const auto it = m_icons.constFind(key);
    if (it != m_icons.cend())
        return it.value();
    // Stored first, so that a failing provider is asked only once per key.
    m_icons.insert(key, -1);
    // Without a provider the -1 stored above stays, and later calls for the key return it without
    // asking again.
    if (!m_provider)
        return -1;
    int index = -1;
    try {
        index = m_provider(key, fName);
    } catch (...) {
        index = -1;
    }
    if (index < 0)
        return -1;
    m_icons[key] = index;
    return index;
}

int TFileIcons::AddIcon(const QString& ext, const std::function<int()>& addImage)
{
    if (!addImage)
        return -1;
    const QString key = NormalizeKey(ext);
    const auto it = m_icons.constFind(key);
    if (it != m_icons.cend())
        return it.value();
    // A negative result from addImage is stored as -1, so a later AddIcon for the same key returns
    // -1 without calling addImage again.
    const int index = addImage();
    m_icons.insert(key, index < 0 ? -1 : index);
    return index < 0 ? -1 : index;
}

int TFileIcons::IndexOf(const QString& key) const
{
    return m_icons.value(NormalizeKey(key), -1);
}

bool TFileIcons::Contains(const QString& key) const
{
    return m_icons.contains(NormalizeKey(key));
}

QStringList TFileIcons::Keys() const
{
    return m_icons.keys();
}

#pragma once
// The cache of file-type icons: an extension key (upper case with its dot,
// ".MKV") maps to an index in the window's image list, -1 when no icon could
// be had. The core keeps only keys and indexes; the window layer supplies the
// icons through a provider and keeps the images.
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

class TFileIcons {
public:
    // Asked once per key for a file of that type (key, full path); returns the
    // index of the icon it added to its image list, or -1.
    using TIconProvider = std::function<int(const QString& key, const QString& filePath)>;

    explicit TFileIcons(TIconProvider provider = {});

    void SetProvider(TIconProvider provider) { m_provider = std::move(provider); }

    // The icon key of a file name: its extension with the dot, upper-cased and
    // trimmed; empty for a name without an extension.
    static QString FileIconKey(const QString& fName);
    // A key from an extension given with or without its dot: ".MKV".
    static QString NormalizeKey(const QString& ext);

    // The index for the file's extension. A known key returns its index (also
    // -1). A new key is stored with -1 first, then the provider is asked once;
    // its index is kept and returned.
    int GetFileIconIndex(const QString& fName);

    // Registers an icon under ext: -1 when addImage is empty (no icon); a known
    // key returns its index without calling addImage; otherwise addImage adds
    // the picture to the image list and its index is stored and returned.
    int AddIcon(const QString& ext, const std::function<int()>& addImage);

    // The stored index of a key (-1 when unknown or without icon).
    int IndexOf(const QString& key) const;
    bool Contains(const QString& key) const;
    QStringList Keys() const;
    int Count() const { return static_cast<int>(m_icons.size()); }
    void Clear() { m_icons.clear(); }

private:
    TIconProvider m_provider;
    QHash<QString, int> m_icons;
};

// The pseudo extension under which the chapter icon is registered.
inline const QString ChapterIconKey = QStringLiteral(".CHAPTER");

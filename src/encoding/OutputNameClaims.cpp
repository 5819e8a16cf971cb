/*
 * Keeps the input and output paths a run has claimed, each stored as a normalized key, and answers
 * whether a given path is one of them.
 */
#include "encoding/OutputNameClaims.h"

#include <QDir>
#include <QFileInfo>

// The key is the absolute, cleaned path in "/" form, lowercased on Windows so that case variants
// match; an empty path stays empty.
QString PathKey(const QString& path)
{
    if (path.isEmpty())
        return path;
    QString key = QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(path)).absoluteFilePath());
#ifdef Q_OS_WIN
    key = key.toLower();
#endif
    return key;
}

void TOutputNameClaims::AddInput(const QString& path)
{
    m_Inputs.insert(PathKey(path));
    // The same file reached through a link is the same input.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (!canonical.isEmpty())
        m_Inputs.insert(PathKey(canonical));
}

void TOutputNameClaims::AddOutput(const QString& path)
{
    m_Outputs.insert(PathKey(path));
}

void TOutputNameClaims::Clear()
{
    m_Inputs.clear();
    m_Outputs.clear();
}

bool TOutputNameClaims::IsInput(const QString& path) const
{
    if (m_Inputs.isEmpty())
        return false;
    if (m_Inputs.contains(PathKey(path)))
        return true;
    // A path that does not exist has an empty canonical path, so only its plain key is checked.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return !canonical.isEmpty() && m_Inputs.contains(PathKey(canonical));
}

bool TOutputNameClaims::IsOutput(const QString& path) const
{
    // Outputs are matched by plain key only, with no link resolution.
    return !m_Outputs.isEmpty() && m_Outputs.contains(PathKey(path));
}

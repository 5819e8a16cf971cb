#pragma once
// The web addresses the program opens or asks: its home page, the update
// endpoint and download page, the donation and social pages. Each can be
// replaced by a key in [MAIN] of the settings file (read, never written:
// a key added by hand stays, a missing key keeps the default).
#include <QString>
#include <QUrl>

struct TWebAddresses {
    QString HomePageUrl = QStringLiteral("https://vexlor.org/");
    QString UpdateUrl = QStringLiteral("https://vexlor.org/version.ini");
    QString DownloadUrl = QStringLiteral("https://vexlor.org/download/");
    QString DonationUrl = QStringLiteral("https://vexlor.org/");
    QString FacebookUrl = QStringLiteral("https://vexlor.org/");
    QString TwitterUrl = QStringLiteral("https://vexlor.org/");
    QString FFmpegUrl = QStringLiteral("https://ffmpeg.org/");
    QString MediaInfoUrl = QStringLiteral("https://mediaarea.net/MediaInfo");

    // The quick-start help under the home page, in Polish or English.
    QString HelpPageUrl(bool bPolish) const
    {
        QString home = HomePageUrl;
        if (!home.endsWith(QLatin1Char('/')))
            home += QLatin1Char('/');
        return home + (bPolish ? QStringLiteral("pl/quick-start/") : QStringLiteral("quick-start/"));
    }
};

// True for an absolute http or https address with a host (the only kind a
// settings key may put in place of a default).
inline bool IsWebAddress(const QString& text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

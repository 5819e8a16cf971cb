#pragma once
// The About window: the program's name, version and release date, the
// versions of the ffmpeg and the MediaInfo library it uses (read from the
// tools themselves, as the tools report reads them, on a worker thread each
// time the window is summoned; "not found" for a missing tool), links to the
// program's web page, the donation page and the FFmpeg and MediaInfo sites,
// and a Close button.
#include "config/WebAddresses.h"
#include "ui/controls/AuxDialog.h"

#include <functional>

class QFrame;
class QLabel;

class TFormAbout : public TAuxDialog {
    Q_OBJECT
public:
    // web: the addresses of the links (from the settings file, read once);
    // params: the tool paths (see TAuxDialog).
    explicit TFormAbout(const TWebAddresses& web = {}, const TAppParams* params = nullptr, QWidget* parent = nullptr);

    void SetAddresses(const TWebAddresses& web);
    // Replaces how a link is opened (default: the desktop's browser).
    void SetUrlOpener(std::function<void(const QUrl&)> opener) { m_opener = std::move(opener); }

    void SetLang() override;
    void SetStyleColors(const QString& styleName) override;
    // Shows the window and reads the tools' versions again.
    void Summon() override;
    // The versions are being read (the labels show them when done).
    bool IsReadingVersions() const { return m_bReading; }

    QLabel* Label(const QString& objectName) const;

protected:
    void changeEvent(QEvent* event) override;

private:
    QLabel* AddLabel(const char* name, int pixelSize = 0, bool bold = false);
    QLabel* AddLink(const char* name);
    void SetLink(QLabel* label, const QString& url, const QString& text);
    void OpenLink(const QString& url);
    void ApplyLinkTexts();
    void ReadToolVersions();
    void ApplyToolVersions();

    TWebAddresses m_web;
    QFrame* pnMain = nullptr;
    QLabel* lblName = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblDate = nullptr;
    QLabel* lblProducer = nullptr;
    QLabel* lblFFmpegVersionInfo1 = nullptr;
    QLabel* lblFFmpegVersionInfo2 = nullptr;
    QLabel* lblMediaInfoVersionInfo = nullptr;
    QLabel* lblWWW = nullptr;
    QLabel* lblDonation = nullptr;
    QLabel* lblWwwFFmpeg = nullptr;
    QLabel* lblWwwMediaInfo = nullptr;
    QFrame* bar1 = nullptr;
    QFrame* bar2 = nullptr;
    std::function<void(const QUrl&)> m_opener;
    // The versions last read; empty: not found (or not read yet).
    QString m_FFmpegVersion;
    QString m_MediaInfoVersion;
    bool m_bRead = false;
    bool m_bReading = false;
};

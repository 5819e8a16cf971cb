#pragma once
// The About window: the program's name, version and release date, the
// FFmpeg and MediaInfo builds it was released with, and links to the
// program's web page, the donation page and the FFmpeg and MediaInfo sites.
#include "config/WebAddresses.h"
#include "ui/controls/AuxDialog.h"

#include <functional>

class QFrame;
class QLabel;

class TFormAbout : public TAuxDialog {
    Q_OBJECT
public:
    // web: the addresses of the links (from the settings file, read once).
    explicit TFormAbout(const TWebAddresses& web = {}, QWidget* parent = nullptr);

    void SetAddresses(const TWebAddresses& web);
    // Replaces how a link is opened (default: the desktop's browser).
    void SetUrlOpener(std::function<void(const QUrl&)> opener) { m_opener = std::move(opener); }

    void SetLang() override;
    void SetStyleColors(const QString& styleName) override;

    QLabel* Label(const QString& objectName) const;

protected:
    void changeEvent(QEvent* event) override;

private:
    QLabel* AddLabel(const char* name, int pixelSize = 0, bool bold = false);
    QLabel* AddLink(const char* name);
    void SetLink(QLabel* label, const QString& url, const QString& text);
    void OpenLink(const QString& url);
    void ApplyLinkTexts();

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
};

/*
 * Builds the media files that the stream plan tests read, each through TestMedia::Generate.
 * Generate caches its result in TestMedia::Dir(), so ffmpeg runs once per file name. The text
 * inputs ffmpeg reads (SRT, ffmetadata with titles and chapters, a font file) are written first
 * with WriteUtf8 on every call, even when the media file already exists. A failed write or a
 * failed ffmpeg run yields an empty path.
 */
#include "StreamPlanMedia.h"

#include "TestMedia.h"

#include <QFile>

namespace StreamPlanMedia {

namespace {

// Truncate replaces any earlier content. The result is false when the file cannot be opened or
// when write reports an error by returning -1.
bool WriteUtf8(const QString& path, const QString& text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text.toUtf8()) >= 0;
}

}  // namespace

QString RichMatroska()
{
    // The text inputs sit beside the media so ffmpeg can take them by path. The metadata holds
    // non-ASCII titles, which toUtf8 writes as UTF-8.
    const QString srt = TestMedia::Dir() + QStringLiteral("/plan_subs.srt");
    const QString meta = TestMedia::Dir() + QStringLiteral("/plan_meta.txt");
    const bool written =
        WriteUtf8(srt, QStringLiteral("1\n00:00:00,200 --> 00:00:01,000\nHello\n\n2\n00:00:01,000 --> "
                                      "00:00:01,800\nWorld\n"))
        && WriteUtf8(meta, QStringLiteral(";FFMETADATA1\ntitle=Mój film\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\n"
                                          "END=1000\ntitle=Początek\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=1000\n"
                                          "END=2000\ntitle=Środek ü\n"));
    if (!written)
        return {};
    // Inputs 0-4 are the test picture, a 440 Hz tone, a 660 Hz tone, the SRT and the metadata. The
    // maps give, in order: video, 440 Hz, 660 Hz, 440 Hz again, and the SRT twice. Audio 0 (440
    // Hz) becomes 6-channel E-AC-3, audio 1 (660 Hz) FLAC, and audio 2 Vorbis. The SRT copies
    // become SRT and ASS. Input 4 supplies the title and chapters, and the disposition flags clear
    // audio 0, make audio 1 default and force subtitle 1.
    return TestMedia::Generate(
        QStringLiteral("plan_rich.mkv"),
        {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=2",
         "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=2",
         "-f", "lavfi", "-i", "sine=frequency=660:sample_rate=48000:duration=2",
         "-i", srt, "-i", meta,
         "-map", "0:v", "-map", "1:a", "-map", "2:a", "-map", "1:a", "-map", "3", "-map", "3",
         "-map_metadata", "4", "-map_chapters", "4",
         "-c:v", "libx265", "-preset", "ultrafast", "-pix_fmt", "yuv420p10le",
         "-color_primaries", "bt2020", "-color_trc", "smpte2084", "-colorspace", "bt2020nc",
         "-x265-params",
         "log-level=error:hdr10=1:master-display=G(13250,34500)B(7500,3000)R(34000,16000)WP(15635,16450)"
         "L(10000000,50):max-cll=1000,400",
         "-c:a:0", "eac3", "-ac:a:0", "6", "-c:a:1", "flac", "-c:a:2", "libvorbis",
         "-c:s:0", "srt", "-c:s:1", "ass",
         "-metadata:s:a:0", "language=eng", "-metadata:s:a:0", "title=Surround mix",
         "-metadata:s:a:1", "language=ger", "-metadata:s:a:2", "language=pol",
         "-disposition:a:0", "0", "-disposition:a:1", "default",
         "-metadata:s:s:0", "language=eng", "-metadata:s:s:1", "language=ger", "-disposition:s:1", "forced"});
}

QString ForcedPictureSubtitle()
{
    // Reuses the shared subtitle file instead of building a PGS track again. Stream copy keeps
    // every stream unchanged, and only the third subtitle stream (the PGS one, #0:4) gets the
    // forced flag.
    const QString source = TestMedia::WithSubtitles();
    if (source.isEmpty())
        return {};
    return TestMedia::Generate(QStringLiteral("plan_forced_pgs.mkv"),
                               {"-i", source, "-map", "0", "-c", "copy", "-disposition:s:2", "forced"});
}

QString WithCoverAndFont()
{
    // The cover is a one-frame 64x64 red JPEG, itself cached by Generate. The font file holds
    // plain text, not font data, and is attached by path with the MIME type given below.
    const QString cover = TestMedia::Generate(QStringLiteral("plan_cover.jpg"),
                                              {"-f", "lavfi", "-i", "color=red:size=64x64", "-frames:v", "1"});
    const QString font = TestMedia::Dir() + QStringLiteral("/plan_font.ttf");
    if (cover.isEmpty() || !WriteUtf8(font, QStringLiteral("not really a font")))
        return {};
    // Each -attach adds an attachment stream after video and audio. -metadata:s:t:N sets the MIME
    // type of the Nth attachment in that order: cover first, then font.
    return TestMedia::Generate(
        QStringLiteral("plan_cover_font.mkv"),
        {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=1",
         "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=1",
         "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac",
         "-attach", cover, "-metadata:s:t:0", "mimetype=image/jpeg",
         "-attach", font, "-metadata:s:t:1", "mimetype=application/x-truetype-font"});
}

QString LongKeyFrameInterval()
{
    // The chapter bounds at 3.3 and 7.7 s fall between the key frames at 0, 5 and 10 s, while the
    // chapters still cover the whole 12 s.
    const QString meta = TestMedia::Dir() + QStringLiteral("/plan_gop_chapters.txt");
    if (!WriteUtf8(meta, QStringLiteral(";FFMETADATA1\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=3300\ntitle=A\n"
                                        "[CHAPTER]\nTIMEBASE=1/1000\nSTART=3300\nEND=7700\ntitle=B\n"
                                        "[CHAPTER]\nTIMEBASE=1/1000\nSTART=7700\nEND=12000\ntitle=C\n")))
        return {};
    // At 25 fps, -g 125 places a key frame every 5 s. -keyint_min 125 and -sc_threshold 0 keep the
    // encoder from adding key frames at scene changes.
    return TestMedia::Generate(
        QStringLiteral("plan_gop5.mkv"),
        {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=12",
         "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=12", "-i", meta,
         "-map", "0", "-map", "1", "-map_chapters", "2", "-ac", "2",
         "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p",
         "-g", "125", "-keyint_min", "125", "-sc_threshold", "0", "-c:a", "aac"});
}

}  // namespace StreamPlanMedia

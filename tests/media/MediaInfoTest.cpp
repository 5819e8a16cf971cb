// The MediaInfo reading: the mapping rules over a table of library values,
// and the real library on generated media.
#include "common/MediaFixtures.h"
#include "common/TestMedia.h"
#include "media/MediaInfo.h"

#include <QHash>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A stand-in for the library: "kind/number/parameter" -> value.
struct TFakeLibrary {
    // Keys join kind, stream number and parameter with slashes, so a parameter that itself holds a
    // slash, such as "Format/Info", still makes its own distinct key.
    QHash<QString, QString> Values;

    // Returns the table itself so calls chain; setting the same key again replaces the earlier
    // value, because QHash::insert overwrites.
    TFakeLibrary& Set(int kind, int number, const QString& parameter, const QString& value)
    {
        Values.insert(QStringLiteral("%1/%2/%3").arg(kind).arg(number).arg(parameter), value);
        return *this;
    }
    TMediaInfoGetter Getter() const
    {
        // The getter captures this, so it works only while this table lives; Fill uses it within
        // one full expression, which keeps even a temporary table alive long enough.
        return [this](int kind, int number, const QString& parameter) {
            // A key that was never set yields an empty string, the QHash::value default, so a test
            // can leave out any parameter it wants the mapping to see as not given.
            return Values.value(QStringLiteral("%1/%2/%3").arg(kind).arg(number).arg(parameter));
        };
    }
};

// The record is taken by value, so the caller's record stays as it was; the default starts from an
// empty record, and the filled copy is returned.
TVideoFileInfo Fill(const TFakeLibrary& lib, TVideoFileInfo info = {})
{
    // The fixed text "report" goes in as the full report; the tests check that it lands unchanged
    // in MediaInfoFull.
    FillFileInfoFromMediaInfo(lib.Getter(), QStringLiteral("report"), info);
    return info;
}

}  // namespace

TEST(MediaInfoMapping, StreamSizeText)
{
    struct Case {
        const char* text;
        const char* size;
        int percent;
    } cases[] = {
        {"1.23 GiB (92%)", "1.23 GB", 92},
        {"94.5 KiB (58%)", "94.5 KB", 58},
        {"700 mib (100%)", "700 MB", 100},
        {"512 Bytes", "512 Bytes", 7},  // no percentage: the old value stays
        {"1 GiB (x%)", "1 GB", 7},
        {"", "", 7},
    };
    // Each case starts from size "old" and percent 7, so a case that leaves the percentage alone
    // shows 7: "1.23 GiB (92%)" gives "1.23 GB" and 92, while "1 GiB (x%)" still rewrites the size
    // to "1 GB" but keeps 7 because "x" is no number. The lowercase "mib" case shows the unit is
    // matched regardless of case, and the empty text empties the size.
    for (const Case& c : cases) {
        QString size = QStringLiteral("old");
        quint8 percent = 7;
        ParseStreamSizeText(QString::fromLatin1(c.text), size, percent);
        // The input text is streamed into the failure message so the failing case is named.
        EXPECT_EQ(size, QLatin1String(c.size)) << c.text;
        EXPECT_EQ(percent, c.percent) << c.text;
    }
}

TEST(MediaInfoMapping, GeneralVideoAndAudio)
{
    TFakeLibrary lib;
    // The bit rates carry digits below the thousand so that the conversion to kbit/s shows whether
    // it truncates or rounds, and "Format/Info" is set empty on purpose.
    lib.Set(mikGeneral, 0, "StreamCount", "1")
        .Set(mikVideo, 0, "StreamCount", "1")
        .Set(mikAudio, 0, "StreamCount", "2")
        .Set(mikText, 0, "StreamCount", "3")
        .Set(mikMenu, 0, "StreamCount", "1")
        .Set(mikGeneral, 0, "Format", "Matroska")
        .Set(mikGeneral, 0, "Format/Info", "")
        .Set(mikGeneral, 0, "OverallBitRate", "5123999")
        .Set(mikGeneral, 0, "Encoded_Library", "libebml")
        .Set(mikVideo, 0, "CodecID", "V_MPEG4/ISO/AVC")
        .Set(mikVideo, 0, "Format", "MPEG Video")
        .Set(mikVideo, 0, "Format_Version", "Version 2")
        .Set(mikVideo, 0, "BitRate", "4500999")
        .Set(mikVideo, 0, "Width", "1920")
        .Set(mikVideo, 0, "Height", "1080")
        .Set(mikVideo, 0, "DisplayAspectRatio", "1.778")
        .Set(mikVideo, 0, "DisplayAspectRatio/String", "16:9")
        .Set(mikVideo, 0, "FrameRate", "23,976")
        .Set(mikVideo, 0, "FrameCount", "-1")
        .Set(mikVideo, 0, "ScanType/String", "Interlaced")
        .Set(mikVideo, 0, "StreamSize", "3221225472")  // 3 GiB stays whole
        .Set(mikVideo, 0, "StreamSize/String", "3.00 GiB (90%)")
        .Set(mikVideo, 0, "Encoded_Library/String", "x264 core 164")
        .Set(mikAudio, 0, "CodecID", "A_AC3")
        .Set(mikAudio, 0, "Format", "AC-3")
        .Set(mikAudio, 0, "CodecID/Hint", "2000")  // a number: the info text is used
        .Set(mikAudio, 0, "CodecID/Info", "Dolby Digital")
        .Set(mikAudio, 0, "Duration", "5400123.000000")
        .Set(mikAudio, 0, "BitRate", "191000")
        .Set(mikAudio, 0, "BitRate_Mode", "cbr")
        .Set(mikAudio, 0, "Channel(s)_Original", "")
        .Set(mikAudio, 0, "Channel(s)", "6")
        .Set(mikAudio, 0, "SamplingRate", "48000")
        .Set(mikAudio, 0, "Video_Delay", "-5")
        .Set(mikAudio, 0, "Language/String", "English")
        .Set(mikAudio, 1, "Format", "AAC")
        .Set(mikAudio, 1, "CodecID/Hint", "AAC")  // the format again: dropped
        .Set(mikAudio, 1, "BitRate", "128000 / 96000")
        .Set(mikAudio, 1, "Duration", "5400000");

    // Fill starts from a default record, so every field checked below comes from this table alone.
    const TVideoFileInfo i = Fill(lib);
    EXPECT_EQ(i.MediaInfoFull, QStringLiteral("report"));
    EXPECT_EQ(i.NumberOfDataStreams, 7);  // 1+1+2+3+1, less the general stream
    EXPECT_EQ(i.NumberOfVideoStreams, 1);
    EXPECT_EQ(i.NumberOfAudioStreams, 2);
    EXPECT_TRUE(i.MenuExists);
    EXPECT_EQ(i.Format, QStringLiteral("Matroska"));
    // 5123999 bit/s becomes 5123, not 5124: the conversion to kbit/s drops the remainder instead
    // of rounding, and 4500999 gives 4500 the same way.
    EXPECT_EQ(i.OverallBitrate, 5123);
    EXPECT_EQ(i.EncodedApplication, QStringLiteral("libebml"));

    const TVideoStreamInfo& v = i.VideoStreams[0];
    EXPECT_EQ(v.CodecID, QStringLiteral("V_MPEG4/ISO/AVC"));
    // Format and Format_Version are joined with " - " into the codec text.
    EXPECT_EQ(v.Codec, QStringLiteral("MPEG Video - Version 2"));
    EXPECT_EQ(v.Bitrate, 4500);
    EXPECT_EQ(v.Width, 1920);
    EXPECT_EQ(v.Height, 1080);
    EXPECT_DOUBLE_EQ(v.DAR, 1.778);
    EXPECT_EQ(v.DARStr, QStringLiteral("16:9"));
    // The comma in "23,976" is read as a decimal separator.
    EXPECT_DOUBLE_EQ(v.FPS, 23.976);
    // The duration is not known yet when the video is read: frames stay 0.
    EXPECT_EQ(v.Frames, 0u);
    // Bits per pixel is the video rate in bit/s over width × height × frame rate: 4500 × 1000 /
    // (1920 × 1080 × 23.976) ≈ 0.0905, compared to 1e-12 because it is computed in doubles.
    EXPECT_NEAR(v.BitsPerPixel, 4500.0 * 1000 / (1920.0 * 1080 * 23.976), 1e-12);
    EXPECT_EQ(v.ScanType, QStringLiteral("Interlaced"));
    EXPECT_EQ(v.StreamSize, Q_INT64_C(3221225472));
    // "3.00 GiB (90%)" goes through the same size parsing as the first test, giving "3.00 GB" and
    // 90.
    EXPECT_EQ(v.StreamSizeStr, QStringLiteral("3.00 GB"));
    EXPECT_EQ(v.StreamSizeInPercent, 90);
    EXPECT_EQ(v.EncodedLibrary, QStringLiteral("x264 core 164"));

    const TAudioStreamInfo& a = i.AudioStreams[0];
    // Because the hint "2000" is a number, the codec text is the format followed by the
    // "CodecID/Info" text in parentheses.
    EXPECT_EQ(a.Codec, QStringLiteral("AC-3 (Dolby Digital)"));
    EXPECT_EQ(a.Bitrate, 192);  // CBR 191 is reported as 192
    EXPECT_EQ(a.Channels, 6);
    EXPECT_EQ(a.SamplingRate, 48000);
    EXPECT_EQ(a.VideoDelay, -5);
    EXPECT_EQ(a.Language, QStringLiteral("English"));
    EXPECT_EQ(a.DurationMs, 5400123);
    EXPECT_DOUBLE_EQ(i.Duration, 5400123.0);  // from the first audio stream
    // 5400123 ms is 5400.123 s, that is 1 h 30 min and 0.123 s, printed with three decimal places.
    EXPECT_EQ(i.DurationStr, QStringLiteral("01:30:00.123"));
    const TAudioStreamInfo& b = i.AudioStreams[1];
    // The hint "AAC" equals the format, so no suffix in parentheses is added.
    EXPECT_EQ(b.Codec, QStringLiteral("AAC"));
    EXPECT_EQ(b.Bitrate, 112);  // (128000 + 96000) / 2
    EXPECT_EQ(b.DurationMs, 5400000);
}

TEST(MediaInfoMapping, KeepsWhatTheLibraryDoesNotGive)
{
    // The record starts with values that the table below either does not give or gives only as
    // "N/A" or "640.5", so each value that survives shows a field the mapping left alone.
    TVideoFileInfo before;
    before.NumberOfVideoStreams = 1;
    before.VideoStreams[0].Bitrate = 900;
    before.VideoStreams[0].Width = 640;
    before.VideoStreams[0].PixelFormat = QStringLiteral("yuv420p");
    before.AudioStreams[0].Channels = 2;
    before.Duration = 3000;
    before.DurationStr = QStringLiteral("00:00:03.00");

    TFakeLibrary lib;
    lib.Set(mikGeneral, 0, "StreamCount", "1")
        .Set(mikVideo, 0, "StreamCount", "1")
        .Set(mikAudio, 0, "StreamCount", "1")
        .Set(mikVideo, 0, "BitRate", "N/A")
        .Set(mikVideo, 0, "Width", "640.5")
        .Set(mikVideo, 0, "FrameRate", "25.000")
        .Set(mikVideo, 0, "FrameCount", "-1")
        .Set(mikAudio, 0, "Channel(s)", "6")
        .Set(mikAudio, 0, "Duration", "2500");
    // The audio duration 2500 differs from the 3000 ms already known, so the unchanged result
    // shows a known duration is not replaced.
    const TVideoFileInfo i = Fill(lib, before);
    EXPECT_EQ(i.VideoStreams[0].Bitrate, 900);
    // The width text "640.5" leaves the width at 640.
    EXPECT_EQ(i.VideoStreams[0].Width, 640);
    EXPECT_EQ(i.VideoStreams[0].PixelFormat, QStringLiteral("yuv420p"));
    EXPECT_EQ(i.VideoStreams[0].Frames, 75u);  // negative count: 3 s x 25 fps
    EXPECT_EQ(i.AudioStreams[0].Channels, 2);  // known already: "Channel(s)" is not asked
    EXPECT_DOUBLE_EQ(i.Duration, 3000.0);      // a duration already known stays
    EXPECT_EQ(i.DurationStr, QStringLiteral("00:00:03.00"));

    // A library that knows nothing about the file changes no count.
    const TVideoFileInfo j = Fill(TFakeLibrary{}, before);
    EXPECT_EQ(j.NumberOfVideoStreams, 1);
    EXPECT_EQ(j.NumberOfDataStreams, 0);
}

TEST(MediaInfoMapping, StreamSlotsAndAudioOnlyBitrate)
{
    TFakeLibrary lib;
    // Twelve video streams are reported, each with its own width from 100 to 111.
    lib.Set(mikGeneral, 0, "StreamCount", "1").Set(mikVideo, 0, "StreamCount", "12");
    for (int k = 0; k < 12; ++k)
        lib.Set(mikVideo, k, "Width", QString::number(100 + k));
    const TVideoFileInfo v = Fill(lib);
    // The count keeps the reported 12, but StoredVideoStreams gives 10: slot 9 holds the tenth
    // stream's width 109, and nothing beyond the tenth slot is stored.
    EXPECT_EQ(v.NumberOfVideoStreams, 12);
    EXPECT_EQ(v.VideoStreams[9].Width, 109);
    EXPECT_EQ(StoredVideoStreams(v), 10);

    TFakeLibrary audio;
    audio.Set(mikGeneral, 0, "StreamCount", "1")
        .Set(mikAudio, 0, "StreamCount", "1")
        .Set(mikGeneral, 0, "OverallBitRate", "130000")
        .Set(mikAudio, 0, "BitRate", "128000");
    // With one audio stream and no video, an overall rate of 130000 above the stream's 128000
    // gives 130 kbit/s; once the overall rate is lowered to 100000, below the stream's, the
    // stream's own 128 is used.
    EXPECT_EQ(Fill(audio).AudioStreams[0].Bitrate, 130);
    audio.Set(mikGeneral, 0, "OverallBitRate", "100000");
    EXPECT_EQ(Fill(audio).AudioStreams[0].Bitrate, 128);

    // No audio stream: nothing gives a duration.
    TFakeLibrary video;
    video.Set(mikGeneral, 0, "StreamCount", "1")
        .Set(mikVideo, 0, "StreamCount", "1")
        .Set(mikGeneral, 0, "Duration", "2000")
        .Set(mikVideo, 0, "Duration", "2000");
    // General and video durations of 2000 ms are both set, so the 0 shows that neither is read.
    EXPECT_EQ(Fill(video).Duration, 0.0);
}

TEST(MediaInfoLibrary, MissingLibraryChangesNothing)
{
    const QString media = TestMedia::H264Aac();
    ASSERT_FALSE(media.isEmpty());
    TVideoFileInfo info;
    info.Format = QStringLiteral("kept");
    // Both a library path that does not exist and an empty path leave the record as it was: Format
    // stays "kept" and no stream is counted.
    GetFileInfo_MediaInfo(media, QStringLiteral("/nonexistent/libmediainfo.so.0"), info);
    GetFileInfo_MediaInfo(media, QString(), info);
    EXPECT_EQ(info.Format, QStringLiteral("kept"));
    EXPECT_EQ(info.NumberOfDataStreams, 0);
    // Once the real library is loaded (another test in this process), every
    // later call reports it; a failed load can only be seen before that.
    if (!MediaInfoLibraryLoaded()) {
        EXPECT_FALSE(LoadMediaInfoLibrary(QStringLiteral("/nonexistent/libmediainfo.so.0")));
        // A file that exists but is a text file, not a library, is refused as well.
        EXPECT_FALSE(LoadMediaInfoLibrary(QStringLiteral(VEXLOR_SOURCE_DIR "/tests/media/data/ffmpeg_mpeg1.txt")));
        EXPECT_FALSE(MediaInfoLibraryLoaded());
    }
}

TEST(MediaInfoLibrary, ReadsGeneratedMedia)
{
    const QString lib = MediaFixtures::MediaInfoLibrary();
    // This test needs the real library, so a failed load stops it here rather than producing
    // misleading checks.
    ASSERT_TRUE(LoadMediaInfoLibrary(lib));
    EXPECT_TRUE(LoadMediaInfoLibrary(QStringLiteral("/any/other/path")));  // the first load holds

    const QString two = MediaFixtures::Ac3SurroundTwoLanguages();
    ASSERT_FALSE(two.isEmpty());
    TVideoFileInfo i;
    GetFileInfo_MediaInfo(two, lib, i);
    EXPECT_EQ(i.Format, QStringLiteral("Matroska"));
    EXPECT_EQ(i.NumberOfVideoStreams, 1);
    EXPECT_EQ(i.NumberOfAudioStreams, 2);
    // Three data streams: the video and the two audio streams, the general stream not counted.
    EXPECT_EQ(i.NumberOfDataStreams, 3);
    EXPECT_GT(i.OverallBitrate, 0);
    // The duration, taken from the first audio stream, is checked to within 50 ms of 2000 ms.
    EXPECT_NEAR(i.Duration, 2000.0, 50.0);
    EXPECT_TRUE(i.MediaInfoFull.contains(QStringLiteral("Matroska")));
    EXPECT_EQ(i.VideoStreams[0].Width, 320);
    EXPECT_DOUBLE_EQ(i.VideoStreams[0].FPS, 25.0);
    EXPECT_EQ(i.VideoStreams[0].DARStr, QStringLiteral("4:3"));
    // Only the first four characters are compared, so any text the library adds after "AC-3" does
    // not matter.
    EXPECT_EQ(i.AudioStreams[0].Codec.left(4), QStringLiteral("AC-3"));
    EXPECT_EQ(i.AudioStreams[0].Channels, 6);
    EXPECT_EQ(i.AudioStreams[0].Bitrate, 384);
    EXPECT_EQ(i.AudioStreams[0].SamplingRate, 48000);
    EXPECT_EQ(i.AudioStreams[0].Language, QStringLiteral("English"));
    EXPECT_EQ(i.AudioStreams[1].Channels, 2);
    EXPECT_EQ(i.AudioStreams[1].SamplingRate, 44100);
    EXPECT_EQ(i.AudioStreams[1].Language, QStringLiteral("German"));
    // Only the summary parser fills these.
    EXPECT_TRUE(i.AudioStreams[0].CodecFF.isEmpty());
    EXPECT_TRUE(i.VideoStreams[0].PixelFormat.isEmpty());

    struct Case {
        QString file;
        int width, height;
        const char* scan;
        bool menu;
    } cases[] = {
        {MediaFixtures::Interlaced(), 720, 576, "Interlaced", false},
        {MediaFixtures::OddFrameSize(), 321, 241, "Progressive", false},
        {MediaFixtures::ChaptersByMkvmerge(), 64, 48, "Progressive", true},
        {MediaFixtures::ChaptersMixedTitles(), 64, 48, "Progressive", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        ASSERT_FALSE(c.file.isEmpty());
        TVideoFileInfo v;
        GetFileInfo_MediaInfo(c.file, lib, v);
        EXPECT_EQ(v.VideoStreams[0].Width, c.width);
        EXPECT_EQ(v.VideoStreams[0].Height, c.height);
        EXPECT_EQ(v.VideoStreams[0].ScanType, QLatin1String(c.scan));
        EXPECT_EQ(v.MenuExists, c.menu);
        EXPECT_EQ(v.Duration, 0.0);  // no audio stream, no duration from this reading
    }
    TVideoFileInfo odd;
    GetFileInfo_MediaInfo(MediaFixtures::OddFrameSize(), lib, odd);
    // The frame rate is checked on its own, to within 0.001, because this fixture's rate is 29.97
    // and the loop above does not check rates.
    EXPECT_NEAR(odd.VideoStreams[0].FPS, 29.97, 0.001);

    TVideoFileInfo mp3;
    GetFileInfo_MediaInfo(MediaFixtures::AudioOnlyMp3(), lib, mp3);
    EXPECT_EQ(mp3.NumberOfVideoStreams, 0);
    EXPECT_EQ(mp3.NumberOfAudioStreams, 1);
    // One data stream: the mp3's audio stream, the general stream not counted.
    EXPECT_EQ(mp3.NumberOfDataStreams, 1);
    EXPECT_EQ(mp3.AudioStreams[0].Channels, 1);
    EXPECT_EQ(mp3.AudioStreams[0].BitrateMode, QStringLiteral("CBR"));
    EXPECT_EQ(mp3.AudioStreams[0].Bitrate, 128);
    EXPECT_GT(mp3.Duration, 1900.0);
}

// A kept reading stores the parameters the mapping reads under numbers; a
// parameter, kind or stream number outside that set is kept by name. Either
// way every value reads back, empty ones included.
TEST(MediaInfoValues, KeepsWhatTheMappingAsksCompactly)
{
    // kept is the compact store under test, and asked records every query the mapping makes, so
    // the two can be compared key by key.
    TMediaInfoValues kept;
    QHash<QString, QString> asked;
    auto scratch = std::make_unique<TVideoFileInfo>();
    // Two streams of every kind, so that every parameter of every stream is asked.
    FillFileInfoFromMediaInfo(
        [&](int kind, int number, const QString& parameter) {
            // Every stream count answers "2", and every other parameter answers a text naming its
            // kind, number and parameter, so each value is unique and a mix-up between keys would
            // show.
            const QString v = parameter == QLatin1String("StreamCount") ? QStringLiteral("2")
                                                                        : QStringLiteral("v%1.%2 %3").arg(kind).arg(number).arg(parameter);
            asked.insert(QStringLiteral("%1/%2/%3").arg(kind).arg(number).arg(parameter), v);
            kept.Set(kind, number, parameter, v);
            return v;
        },
        {}, *scratch);
    // More than 60 distinct queries show that the mapping read a broad set of parameters for both
    // streams of each kind.
    EXPECT_GT(asked.size(), 60);
    EXPECT_EQ(kept.Count(), asked.size());
    EXPECT_EQ(kept.NamedCount(), 0) << "a parameter of the mapping has no number";
    for (auto it = asked.cbegin(); it != asked.cend(); ++it) {
        const QStringList key = it.key().split('/');
        // Splitting at '/' also cuts parameters such as "Format/Info", so everything after the
        // stream number is joined back into the parameter name.
        EXPECT_EQ(kept.Value(key[0].toInt(), key[1].toInt(), key.mid(2).join('/')), it.value()) << it.key().toStdString();
    }

    TMediaInfoValues v;
    v.Set(mikVideo, 0, "Format", "AVC");
    v.Set(mikVideo, 0, "Format", "HEVC");               // replaced
    v.Set(mikAudio, 3, "Format", "AAC");
    v.Set(mikAudio, 3, "Format", "");                   // emptied: gone
    v.Set(mikGeneral, 0, "Some_Other", "x");            // by name
    v.Set(mikAudio, 1 << 24, "Format", "far");          // by name
    v.Set(9, 0, "Format", "odd kind");                  // by name
    EXPECT_EQ(v.Value(mikVideo, 0, "Format"), "HEVC");
    EXPECT_EQ(v.Value(mikAudio, 3, "Format"), "");
    EXPECT_EQ(v.Value(mikAudio, 2, "Format"), "");
    EXPECT_EQ(v.Value(mikGeneral, 0, "Some_Other"), "x");
    EXPECT_EQ(v.Value(mikAudio, 1 << 24, "Format"), "far");
    EXPECT_EQ(v.Value(9, 0, "Format"), "odd kind");
    // A negative kind is held by neither store and reads back empty.
    EXPECT_EQ(v.Value(-1, 0, "Format"), "");
    // Four values remain, "HEVC", "x", "far" and "odd kind": the emptied audio entry is removed
    // rather than stored empty, and three of the four are held by name.
    EXPECT_EQ(v.Count(), 4);
    EXPECT_EQ(v.NamedCount(), 3);
}

TEST(MediaInfoLibrary, BrokenFilesLeaveTheRecordAlone)
{
    const QString lib = MediaFixtures::MediaInfoLibrary();
    for (const QString& f : {MediaFixtures::TextFileNamedMkv(), MediaFixtures::EmptyMkv(),
                             QStringLiteral("/nonexistent/file.mkv"), QString()}) {
        SCOPED_TRACE(f.toStdString());
        TVideoFileInfo info;
        info.FileName = QStringLiteral("x");
        GetFileInfo_MediaInfo(f, lib, info);
        TVideoFileInfo expected;
        expected.FileName = QStringLiteral("x");
        // When the library read nothing, MediaInfoFull stays empty and the whole record must still
        // equal one holding only the file name.
        if (info.MediaInfoFull.isEmpty()) {
            EXPECT_EQ(info, expected);
        } else {
            // The library may open a text file as an unknown format; it then
            // reports no streams.
            EXPECT_EQ(info.NumberOfVideoStreams, 0);
            EXPECT_EQ(info.NumberOfAudioStreams, 0);
        }
    }
    // A truncated file: whatever the library makes of it, no crash and no
    // stream beyond the slots.
    TVideoFileInfo t;
    GetFileInfo_MediaInfo(MediaFixtures::TruncatedMkv(), lib, t);
    EXPECT_LE(StoredVideoStreams(t), 1);
}

#pragma once
// The argument pieces a stream plan adds to the described ones: the stream
// piece (codec tag, colour tags, "-strict -2", titles, dispositions), the
// tone-mapping filter, the x265 HDR parameters, and the settings the
// described builders see once the plan has replaced a choice that cannot
// work (a copy MP4 cannot hold).
#include <QString>

#include "encoding/EncoderControls.h"

struct TStreamPlan;
struct TVideoStreamInfo;

// The filter chain that maps PQ or HLG to SDR BT.709 (zscale + tonemap,
// hable curve), ending in 8-bit 4:2:0.
QString ToneMapFilterChain();

// The stream piece, in this order: "-tag:v hvc1" ("-tag:v:0 hvc1" beside a
// kept cover, which must not take the tag); the colour tags (BT.709
// after tone-mapping; the source's description when libx265 keeps HDR);
// "-strict -2"; "-metadata:s:<a|s>:K \"handler_name=<title>\"" for every
// kept audio and subtitle stream with a title (MP4 stores a track's name as
// its handler name); with "All tracks" "-disposition:a:K default|forced|0"
// for every kept audio stream as in the source (the first one default when
// the source marks none); a kept cover picture: "-map 0:<n> -c:v:1 copy
// -disposition:v:1 attached_pic". Empty when none applies.
QString GetStreamOptionsStr(const TStreamPlan& Plan, const TVideoStreamInfo& Video);

// The x265 parameters that keep HDR10 ("hdr10=1", "master-display=...",
// "max-cll=...") from the source's side data, joined by ":"; the colour
// description alone gives "hdr10=1" for PQ and nothing for HLG.
QString X265HdrParams(const TVideoStreamInfo& Video);

// The controls the described builders read for this plan: a copied video
// that MP4 cannot hold becomes H.264; the one audio track (not "All
// tracks") becomes AAC when copying it cannot work, "Copy" when it is
// already in the chosen codec, and "Do not copy" when it cannot be read.
TEncoderControls EffectiveControls(const TEncoderControls& Controls, const TStreamPlan& Plan);

#!/usr/bin/env bash
# Vexlor's shipped "h264_aac" profile (H.264 at constant quality 22, preset
# medium, AAC 160 kbit/s) against HandBrake's default preset, on three
# generated clips of 10 s at 1280x720 with stereo audio: a test pattern
# (testsrc2), a fractal zoom (mandelbrot) and a moving pattern under heavy
# temporal noise. Per clip it prints each tool's output size, wall time and
# SSIM against the source (ffmpeg's ssim filter, "All" value), then the
# ratios Vexlor / HandBrake (size, time) and the SSIM difference.
#
# It installs nothing. It needs:
#   ffmpeg         apt-get install ffmpeg
#   HandBrakeCLI   apt-get install handbrake-cli
#   vexlor         a built program (scripts/build.sh), or VEXLOR=/path/to/vexlor
#
# Usage: bench/quality-vs-handbrake.sh [work folder]
#   The work folder (default: a new temporary one, removed at the end unless
#   KEEP=1) receives the clips and the outputs.
# The timings are wall-clock times on whatever else the machine is doing;
# Vexlor's "Auto" threads give one encode half the cores (it is built to run
# several files side by side), HandBrake uses every core.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
vexlor="${VEXLOR:-$root/build/vexlor}"
for tool in ffmpeg ffprobe HandBrakeCLI; do
    command -v "$tool" >/dev/null || { echo "missing: $tool (see the header of $0)" >&2; exit 2; }
done
[ -x "$vexlor" ] || { echo "missing: $vexlor (build it first, or set VEXLOR)" >&2; exit 2; }

if [ $# -ge 1 ]; then
    work="$1"
    mkdir -p "$work"
else
    work="$(mktemp -d)"
    [ "${KEEP:-0}" = 1 ] || trap 'rm -rf "$work"' EXIT
fi
work="$(cd "$work" && pwd)"
mkdir -p "$work/vexlor" "$work/handbrake"

now() { date +%s.%N; }
calc() { awk "BEGIN { printf \"%.6f\", $1 }"; }

# The sources: near-lossless H.264 (CRF 8) and FLAC in Matroska.
make_clip() {
    local name="$1" video="$2"
    [ -s "$work/$name.mkv" ] && return
    ffmpeg -hide_banner -loglevel error -y \
        -f lavfi -i "$video" \
        -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=10,aformat=channel_layouts=stereo" \
        -t 10 -c:v libx264 -preset veryfast -crf 8 -pix_fmt yuv420p -c:a flac "$work/$name.mkv"
}
make_clip testsrc2 "testsrc2=size=1280x720:rate=30"
make_clip mandelbrot "mandelbrot=size=1280x720:rate=30"
make_clip noise "testsrc2=size=1280x720:rate=30,noise=alls=40:allf=t+u"

# The SSIM "All" value of Encoded against Source (the encoded picture scaled
# to the source's size when a tool changed it).
ssim() {
    local encoded="$1" source="$2" size
    size="$(ffprobe -v error -select_streams v:0 -show_entries stream=width,height -of csv=s=x:p=0 "$source")"
    ffmpeg -hide_banner -nostats -i "$encoded" -i "$source" \
        -lavfi "[0:v]scale=${size/x/:}:flags=bicubic[e];[e][1:v]ssim" -f null - 2>&1 \
        | sed -n 's/.*SSIM .* All:\([0-9.]*\).*/\1/p' | tail -n 1
}

size_of() { stat -c %s "$1"; }
picture_of() {
    ffprobe -v error -select_streams v:0 -show_entries stream=width,height -of csv=s=x:p=0 "$1"
}

printf '%-11s %-10s %12s %9s %9s %10s\n' clip tool "size (KiB)" "time (s)" SSIM picture
for clip in testsrc2 mandelbrot noise; do
    src="$work/$clip.mkv"
    v_out="$work/vexlor/$clip.mp4"
    h_out="$work/handbrake/$clip.mp4"
    rm -f "$v_out" "$h_out"

    t0="$(now)"
    "$vexlor" -profile=h264_aac -autoconvert -autoclose -silent=2 -overwrite=1 \
        -outdir="$work/vexlor" "$src" >"$work/vexlor/$clip.log" 2>&1 \
        || { echo "vexlor failed on $clip; see $work/vexlor/$clip.log" >&2; exit 1; }
    t1="$(now)"
    HandBrakeCLI -i "$src" -o "$h_out" >"$work/handbrake/$clip.log" 2>&1 \
        || { echo "HandBrakeCLI failed on $clip; see $work/handbrake/$clip.log" >&2; exit 1; }
    t2="$(now)"

    v_size="$(size_of "$v_out")"
    h_size="$(size_of "$h_out")"
    v_time="$(calc "$t1 - $t0")"
    h_time="$(calc "$t2 - $t1")"
    v_ssim="$(ssim "$v_out" "$src")"
    h_ssim="$(ssim "$h_out" "$src")"

    printf '%-11s %-10s %12.0f %9.1f %9.5f %10s\n' "$clip" Vexlor "$(calc "$v_size / 1024")" \
        "$v_time" "$v_ssim" "$(picture_of "$v_out")"
    printf '%-11s %-10s %12.0f %9.1f %9.5f %10s\n' "" HandBrake "$(calc "$h_size / 1024")" \
        "$h_time" "$h_ssim" "$(picture_of "$h_out")"
    printf '%-11s %-10s %12.3f %9.2f %+9.5f\n' "" "V / H" "$(calc "$v_size / $h_size")" \
        "$(calc "$v_time / $h_time")" "$(calc "$v_ssim - $h_ssim")"
done
echo "target: size within 10 % of HandBrake's (0.900 .. 1.100) with an SSIM no lower (difference >= 0)"

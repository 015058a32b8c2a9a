#!/usr/bin/env bash
# Composes the sounds supplied with Solvane into data/: the alarm presets "SND-<style> - <title>.mp3",
# the MIDI fallback "SND-Extreme - tada.mid", "silence.mp3" and the click "button.wav".
# Needs sox (with libsox-fmt-mp3) and lame; the MIDI file is written by Debian's python3.
# The output is committed, so this only runs when a sound is redesigned.
set -euo pipefail
cd "$(dirname "$0")/.."
OUT=${1:-data}
mkdir -p "$OUT"
RATE=22050
BITRATE=64
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# Frequency of a note given in semitones from A4 (440 Hz).
hz() { awk -v n="$1" -v m="${2:-1}" 'BEGIN { printf "%.3f", m * 440 * 2 ^ (n / 12) }'; }

# note OUT START DUR TIMBRE SEMITONE [GAIN]: one note, padded to START seconds.
note() {
  local out=$1 start=$2 dur=$3 timbre=$4 n=$5 gain=${6:-1}
  local f
  f=$(hz "$n")
  local s=(sox -n -r "$RATE" -c 1 -b 16 "$out")
  case $timbre in
    bell)   # struck bell: fundamental, a strong minor-third hum and a bright inharmonic shimmer
      "${s[@]}" synth "$dur" sine "$(hz "$n" 4.07)" vol 0.15 synth sine mix "$(hz "$n" 2.76)" vol 0.5 \
        synth sine mix "$(hz "$n" 1.19)" vol 0.8 synth sine mix "$f" vol 0.42 \
        fade l 0.003 "$dur" "$(awk -v d="$dur" 'BEGIN{print d*0.98}')" vol "$gain" pad "$start" ;;
    chime)  # soft chime: fundamental and octave with a gentle decay
      "${s[@]}" synth "$dur" sine "$(hz "$n" 2)" vol 0.35 synth sine mix "$(hz "$n" 3)" vol 0.7 \
        synth sine mix "$f" vol 0.5 fade l 0.01 "$dur" "$(awk -v d="$dur" 'BEGIN{print d*0.97}')" \
        vol "$gain" pad "$start" ;;
    pluck)
      "${s[@]}" synth "$dur" pluck "$f" fade q 0.002 "$dur" 0.05 vol "$gain" pad "$start" ;;
    beep)   # rounded square beep
      "${s[@]}" synth "$dur" square "$f" vol 0.7 lowpass 2800 fade h 0.006 "$dur" 0.02 vol "$gain" pad "$start" ;;
    brass)  # two detuned saws, filtered, with a swell
      "${s[@]}" synth "$dur" sawtooth "$(hz "$n" 1.004)" vol 0.6 synth sawtooth mix "$f" vol 0.25 lowpass 2200 \
        fade t 0.04 "$dur" 0.12 vol "$gain" pad "$start" ;;
    bass)
      "${s[@]}" synth "$dur" sine "$(hz "$n" 2)" vol 0.3 synth triangle mix "$f" vol 0.7 fade h 0.005 "$dur" 0.06 \
        vol "$gain" pad "$start" ;;
    chirp)  # a bird's quick upward call
      "${s[@]}" synth "$dur" sine "$f-$(hz "$n" 1.45)" fade h 0.008 "$dur" 0.03 vol "$gain" pad "$start" ;;
    boom)   # low rumble falling in pitch
      "${s[@]}" synth "$dur" brownnoise vol 0.9 synth "$dur" sine mix "$f-$(hz "$n" 0.5)" vol 0.4 lowpass 260 \
        fade l 0.005 "$dur" "$(awk -v d="$dur" 'BEGIN{print d*0.95}')" vol "$gain" pad "$start" ;;
    *) echo "unknown timbre $timbre" >&2; exit 1 ;;
  esac
}

# A list of notes, one "START DUR TIMBRE SEMITONE [GAIN]" per line on stdin, mixed into one WAV.
mixNotes() {
  local out=$1 i=0 args=()
  local dir="$WORK/notes.$RANDOM$RANDOM"
  mkdir -p "$dir"
  while read -r start dur timbre n gain; do
    [ -z "${start:-}" ] && continue
    note "$dir/$i.wav" "$start" "$dur" "$timbre" "$n" "${gain:-1}"
    args+=(-v 0.5 "$dir/$i.wav")
    i=$((i + 1))
  done
  if [ "$i" -eq 1 ]; then cp "$dir/0.wav" "$out"; else sox -m "${args[@]}" "$out"; fi
  rm -rf "$dir"
}

# finish WAV NAME: normalised, a short fade at the end, mono MP3. No LAME tag frame (-t): the
# encoder delay it records covers the whole first frame of a 22.05 kHz file, and GStreamer's
# mpg123 decoder hands such a frame on as an empty buffer, a CRITICAL at every start of the sound.
finish() {
  sox "$1" -r "$RATE" -c 1 -b 16 "$WORK/final.wav" norm -1.5 fade 0 -0 0.25
  lame --quiet -t -m m -b "$BITRATE" --resample 22.05 "$WORK/final.wav" "$OUT/$2"
}

# Repeats a pattern WAV COUNT times with REST seconds of quiet after each.
loop() {
  local in=$1 out=$2 count=$3 rest=$4
  sox "$in" "$WORK/loop1.wav" pad 0 "$rest"
  sox "$WORK/loop1.wav" "$out" repeat $((count - 1))
}

# --- SND-Extreme - tada: a brass fanfare, G C E G--, then a higher answer ------------------------
mixNotes "$WORK/tada.wav" <<'EOF'
0.00 0.22 brass -2 0.8
0.22 0.22 brass 3 0.8
0.44 0.22 brass 7 0.8
0.66 1.30 brass 10 1
0.66 1.30 brass 3 0.6
0.66 1.30 brass -14 0.5
2.10 0.18 brass 5 0.8
2.28 0.18 brass 8 0.8
2.46 0.18 brass 12 0.8
2.64 1.40 brass 15 1
2.64 1.40 brass 8 0.6
2.64 1.40 brass -9 0.5
EOF
loop "$WORK/tada.wav" "$WORK/tada-long.wav" 5 1.2
finish "$WORK/tada-long.wav" "SND-Extreme - tada.mp3"

# --- SND-Smooth - Airport: the three-tone announcement chime -----------------------------------
mixNotes "$WORK/airport.wav" <<'EOF'
0.0 2.6 chime 10 0.9
0.7 2.6 chime 6 0.9
1.4 3.2 chime 1 1
EOF
loop "$WORK/airport.wav" "$WORK/airport-long.wav" 6 1.4
finish "$WORK/airport-long.wav" "SND-Smooth - Airport.mp3"

# --- SND-Energetic - Groovy TNT: a funky bass line with offbeat plucks, 120 bpm ----------------
{
  for bar in 0 1 2 3 4 5 6 7; do
    t0=$(awk -v b="$bar" 'BEGIN{print b*2}')
    root=$([ $((bar % 4)) -lt 2 ] && echo -21 || echo -16)
    awk -v t="$t0" -v r="$root" 'BEGIN{
      split("0 0.5 0.75 1.25 1.5", s, " "); split("0 12 7 10 12", iv, " ");
      for (i = 1; i <= 5; i++) printf "%.2f 0.22 bass %d 1\n", t + s[i], r + iv[i];
      split("0.25 0.75 1.25 1.75", o, " ");
      for (i = 1; i <= 4; i++) printf "%.2f 0.3 pluck %d 0.7\n", t + o[i], r + 24 + (i % 2 ? 7 : 4);
    }'
    if [ $((bar % 2)) -eq 1 ]; then
      awk -v t="$t0" -v r="$root" 'BEGIN{ printf "%.2f 0.12 beep %d 0.35\n%.2f 0.12 beep %d 0.35\n%.2f 0.25 beep %d 0.4\n", t+1.0, r+31, t+1.125, r+34, t+1.25, r+36 }'
    fi
  done
} | mixNotes "$WORK/groovy.wav"
loop "$WORK/groovy.wav" "$WORK/groovy-long.wav" 2 0.5
finish "$WORK/groovy-long.wav" "SND-Energetic - Groovy TNT.mp3"

# --- SND-Extreme - Explosions: booms answered by a siren-like two-tone beep ---------------------
{
  for k in 0 1 2 3 4 5 6 7; do
    awk -v k="$k" 'BEGIN{
      t = k * 2.5;
      printf "%.2f 1.4 boom -33 1\n", t;
      if (k % 2) printf "%.2f 1.0 boom -36 0.8\n", t + 0.6;
      for (i = 0; i < 3; i++) printf "%.2f 0.16 beep %d 0.45\n", t + 1.3 + i * 0.36, (i % 2 ? 14 : 19) + (k >= 4 ? 2 : 0);
    }'
  done
} | mixNotes "$WORK/explosions.wav"
finish "$WORK/explosions.wav" "SND-Extreme - Explosions.mp3"

# --- SND-Smooth - Morning Birds: bird calls over a slow chime chord ------------------------------
{
  awk 'BEGIN{
    srand(7);
    for (c = 0; c < 6; c++) {
      t = c * 4; split("-9 -5 -2 3", ch, " ");
      if (c % 2) split("-7 -4 0 5", ch, " ");
      for (i = 1; i <= 4; i++) printf "%.2f 3.8 chime %d 0.35\n", t + i * 0.12, ch[i];
    }
    t = 0.5;
    while (t < 23) {
      n = 27 + int(rand() * 8); calls = 2 + int(rand() * 3);
      for (j = 0; j < calls; j++) printf "%.2f 0.09 chirp %d 0.5\n", t + j * 0.13, n + (j % 2) * 2;
      t += 0.9 + rand() * 1.4;
    }
  }'
} | mixNotes "$WORK/birds.wav"
finish "$WORK/birds.wav" "SND-Smooth - Morning Birds.mp3"

# --- SND-Energetic - Rise And Shine: groups of beeps that climb and quicken --------------------
{
  awk 'BEGIN{
    t = 0; gap = 0.9;
    for (g = 0; g < 14; g++) {
      base = 3 + g * 2; if (base > 21) base = 21;
      for (i = 0; i < 4; i++) printf "%.3f 0.12 beep %d %.2f\n", t + i * 0.17, base + (i == 3 ? 5 : 0), 0.45 + g * 0.03;
      t += 0.17 * 4 + gap; if (gap > 0.35) gap -= 0.05;
    }
    for (r = 0; r < 8; r++) for (i = 0; i < 4; i++) printf "%.3f 0.1 beep %d 0.9\n", t + r * 0.8 + i * 0.15, 21 + i * 2;
  }'
} | mixNotes "$WORK/rise.wav"
finish "$WORK/rise.wav" "SND-Energetic - Rise And Shine.mp3"

# --- SND-Classic - Bell Tower: a peal of six bells ringing rounds, then call changes ----------
{
  awk 'BEGIN{
    split("12 10 8 7 5 3", bell, " ");
    split("1 2 3 4 5 6 1 2 3 4 5 6 2 1 4 3 6 5 2 4 1 6 3 5 4 2 6 1 5 3 4 6 2 5 1 3 6 4 5 2 3 1 6 5 4 3 2 1", row, " ");
    t = 0;
    for (i = 1; i <= 48; i++) { printf "%.2f 3.0 bell %d 0.8\n", t, bell[row[i]] - 12; t += 0.42; if (i % 6 == 0 && i % 12 == 0) t += 0.42; }
    t += 0.8;
    for (i = 1; i <= 6; i++) { printf "%.2f 3.5 bell %d 0.8\n", t, bell[i] - 12; t += 0.42; }
    printf "%.2f 4.0 bell %d 1\n", t + 0.4, -21;
  }'
} | mixNotes "$WORK/bells.wav"
finish "$WORK/bells.wav" "SND-Classic - Bell Tower.mp3"

# --- silence.mp3: three seconds of digital silence, a valid MP3 that wakes the audio path -------
sox -n -r "$RATE" -c 1 -b 16 "$WORK/silence.wav" trim 0 3
lame --quiet -t -m m -b 32 --resample 22.05 "$WORK/silence.wav" "$OUT/silence.mp3"

# --- button.wav: a short, soft click (16-bit PCM, what the click player decodes) --------------
sox -n -r 44100 -c 1 -b 16 "$OUT/button.wav" synth 0.03 sine 2200 synth sine mix 1100 \
  fade h 0.001 0.03 0.025 vol 0.35

# --- SND-Extreme - tada.mid: the fanfare as General MIDI (brass section), four times -----------
/usr/bin/python3 - "$OUT/SND-Extreme - tada.mid" <<'PY'
import struct, sys

def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.insert(0, (n & 0x7F) | 0x80)
        n >>= 7
    return bytes(out)

TPQ = 480
events = []  # (tick, bytes)
def note(start, length, key, vel=100):
    events.append((start, bytes([0x90, key, vel])))
    events.append((start + length, bytes([0x80, key, 0])))

phrase = [(0, 110, 67), (120, 110, 72), (240, 110, 76), (360, 700, 79)]
answer = [(0, 90, 72), (100, 90, 77), (200, 90, 81), (300, 800, 84)]
t = 0
for _ in range(4):
    for s, l, k in phrase:
        note(t + s, l, k)
    for k in (72, 60):
        note(t + 360, 700, k, 80)
    t += 1200
    for s, l, k in answer:
        note(t + s, l, k)
    for k in (77, 65):
        note(t + 300, 800, k, 80)
    t += 1500

track = bytearray()
track += vlq(0) + b'\xFF\x51\x03' + (500000).to_bytes(3, 'big')   # 120 bpm
track += vlq(0) + bytes([0xC0, 61])                                 # brass section
track += vlq(0) + bytes([0xB0, 7, 110])                             # channel volume
last = 0
for tick, data in sorted(events, key=lambda e: (e[0], e[1][0] == 0x90)):
    track += vlq(tick - last) + data
    last = tick
track += vlq(TPQ) + b'\xFF\x2F\x00'

with open(sys.argv[1], 'wb') as f:
    f.write(b'MThd' + struct.pack('>IHHH', 6, 0, 1, TPQ))
    f.write(b'MTrk' + struct.pack('>I', len(track)) + bytes(track))
PY

ls -l "$OUT"/SND-* "$OUT/silence.mp3" "$OUT/button.wav"

#!/usr/bin/env bash
# Makes the sample bundle's sound effects, voice line and music, with sox and
# espeak-ng, together with "sounds/sounds.xml" and "sounds/music.xml".
# The generated files are committed; run this again only to change them.
#   apt-get install sox libsox-fmt-all espeak-ng
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
out=bundle/sounds
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

for tool in sox espeak-ng; do
  command -v "$tool" >/dev/null || { echo "error: $tool is not installed" >&2; exit 1; }
done

# sox -R: repeatable output (no random dither or stream serial numbers).
fx() { # name, then sox effects/synth arguments
  local name="$1"; shift
  sox -R -n -r 22050 -c 1 -b 16 "$out/$name.wav" "$@"
}

# Effects: short, quiet enough to overlap.
fx click_1        synth 0.06 sine 1800 fade q 0.002 0.06 0.05 vol 0.5
fx click_2        synth 0.06 sine 2100 fade q 0.002 0.06 0.05 vol 0.5
fx wrong_click    synth 0.25 square 180:120 fade q 0.01 0.25 0.1 vol 0.3
fx new_element    synth 0.4 pluck 523.25 pluck 659.25 delay 0 0.08 remix - fade q 0.01 0.4 0.2 vol 0.6
fx old_element    synth 0.3 pluck 392 fade q 0.01 0.3 0.2 vol 0.5
fx sfx_dlg_appear synth 0.3 sine 400:900 fade q 0.02 0.3 0.15 vol 0.4
fx hint           synth 0.5 sine 880 sine 1320 delay 0 0.12 remix - tremolo 12 40 fade q 0.02 0.5 0.2 vol 0.5
fx hint_recharged synth 0.45 pluck 659.25 pluck 987.77 delay 0 0.1 remix - fade q 0.01 0.45 0.25 vol 0.5
# A purchase in the shop.
fx hint_buy       synth 0.35 pluck 523.25 pluck 783.99 delay 0 0.08 remix - fade q 0.01 0.35 0.2 vol 0.5

# The notification popup of the main menu.
fx notification_appear synth 0.35 sine 660 sine 990 delay 0 0.09 remix - fade q 0.01 0.35 0.2 vol 0.4

# The pointer entering a button (desktop windows only).
fx hover          synth 0.05 sine 1300:1600 fade q 0.005 0.05 0.03 vol 0.3

# The game screens: groups opening and closing, picking, the flight, the flash.
fx group_open         synth 0.15 sine 500:800 fade q 0.01 0.15 0.08 vol 0.4
fx group_close        synth 0.15 sine 800:500 fade q 0.01 0.15 0.08 vol 0.4
fx element_click      synth 0.05 sine 1500 fade q 0.002 0.05 0.03 vol 0.4
fx flight             synth 0.8 pinknoise fade q 0.2 0.8 0.4 vol 0.2
fx flash              synth 0.3 sine 1200:300 fade q 0.005 0.3 0.2 vol 0.5
fx synthesis_complete synth 0.3 pluck 659.25 fade q 0.01 0.3 0.2 vol 0.5
# A hint that finds nothing to do.
fx no                 synth 0.2 square 220:160 fade q 0.01 0.2 0.1 vol 0.3

# The falling-element mini-game: a dropped piece, a row blast.
fx move               synth 0.12 sine 900:300 fade q 0.005 0.12 0.08 vol 0.35
fx match_blast        synth 0.6 brownnoise synth 0.6 sine 200:60 remix - fade q 0.01 0.6 0.4 vol 0.5

# The pin-code screen switching kids-safe mode on; the credits' flying elements.
fx children_mode_on      synth 0.5 pluck 523.25 pluck 783.99 delay 0 0.15 remix - fade q 0.01 0.5 0.3 vol 0.5
fx credits_screen_whoosh synth 0.6 brownnoise fade q 0.15 0.6 0.35 vol 0.25

# The teasers' stage change; the alphabetical list's index tabs and slides.
fx quest_intro_transition synth 0.5 pinknoise fade q 0.05 0.5 0.4 vol 0.3
fx select_alphabetical_tab synth 0.08 sine 1046.5 fade q 0.005 0.08 0.05 vol 0.4
fx encyclopedia_sorting_slide_0 synth 0.3 brownnoise fade q 0.05 0.3 0.2 vol 0.3
fx encyclopedia_sorting_slide_1 synth 0.3 pinknoise fade q 0.05 0.3 0.2 vol 0.25

# Voices of the game screens.
voice() { # name, text
  espeak-ng -v en -s 150 -w "$work/$1.wav" "$2"
  sox -R "$work/$1.wav" -r 22050 -c 1 -b 16 "$out/voice_$1.wav" vol 0.8
}
voice miss        "Not this time."
voice new_element "A new element!"
voice orin_thanks "Thank you."

# One voice line.
espeak-ng -v en -s 150 -w "$work/voice.wav" "Well done. A new element."
sox -R "$work/voice.wav" -r 22050 -c 1 -b 16 "$out/voice_well_done.wav" vol 0.8

# Music: three tracks of ten seconds, each a repeated four-note figure over a drone.
track() { # name, drone frequency, four note frequencies
  local name="$1" drone="$2"; shift 2
  local parts=()
  for round in 1 2 3 4 5; do
    for note in "$@"; do
      local f="$work/$name-$round-$note.wav"
      sox -R -n -r 22050 -c 1 "$f" synth 0.5 pluck "$note" fade q 0.005 0.5 0.3 vol 0.5
      parts+=("$f")
    done
  done
  sox -R "${parts[@]}" "$work/$name-melody.wav"
  sox -R -n -r 22050 -c 1 "$work/$name-drone.wav" synth 10 sine "$drone" fade q 0.5 10 1 vol 0.15
  sox -R -m "$work/$name-melody.wav" "$work/$name-drone.wav" -C 0 "$out/$name.ogg" reverb 30 fade q 0.05 10 0.5
}
track m_menu   110    220 277.18 329.63 440
track m_game_1 130.81 261.63 329.63 392 523.25
track m_game_2 98     196 246.94 293.66 392

cat > "$out/sounds.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<Sounds>
	<Sound name="click" volume="0.8" preload="1">click_1.wav</Sound>
	<Sound name="click" volume="0.8" preload="1">click_2.wav</Sound>
	<Sound name="wrong_click" preload="1">wrong_click.wav</Sound>
	<Sound name="new_element" preload="1">new_element.wav</Sound>
	<Sound name="old_element" preload="1">old_element.wav</Sound>
	<Sound name="sfx_dlg_appear" volume="0.7" preload="1">sfx_dlg_appear.wav</Sound>
	<Sound name="hint" preload="0">hint.wav</Sound>
	<Sound name="hint_recharged" preload="0">hint_recharged.wav</Sound>
	<Sound name="hint_buy" preload="0">hint_buy.wav</Sound>
	<Sound name="hover" volume="0.6" preload="1">hover.wav</Sound>
	<Sound name="notification_appear" preload="0">notification_appear.wav</Sound>
	<Voice name="voice_well_done" preload="0">voice_well_done.wav</Voice>
	<Sound name="group_open" preload="1">group_open.wav</Sound>
	<Sound name="group_close" preload="1">group_close.wav</Sound>
	<Sound name="element_click" preload="1">element_click.wav</Sound>
	<Sound name="flight" preload="1">flight.wav</Sound>
	<Sound name="flash" preload="1">flash.wav</Sound>
	<Sound name="synthesis_complete" preload="1">synthesis_complete.wav</Sound>
	<Sound name="no" preload="0">no.wav</Sound>
	<Sound name="children_mode_on" preload="0">children_mode_on.wav</Sound>
	<Sound name="credits_screen_whoosh" preload="1">credits_screen_whoosh.wav</Sound>
	<Sound name="move" preload="1">move.wav</Sound>
	<Sound name="match_blast" preload="1">match_blast.wav</Sound>
	<Sound name="quest_intro_transition" preload="0">quest_intro_transition.wav</Sound>
	<Sound name="select_alphabetical_tab" preload="0">select_alphabetical_tab.wav</Sound>
	<Sound name="encyclopedia_sorting_slide_0" preload="0">encyclopedia_sorting_slide_0.wav</Sound>
	<Sound name="encyclopedia_sorting_slide_1" preload="0">encyclopedia_sorting_slide_1.wav</Sound>
	<Voice name="miss" preload="0">voice_miss.wav</Voice>
	<Voice name="new_element" preload="0">voice_new_element.wav</Voice>
	<Voice name="orin_thanks" preload="0">voice_orin_thanks.wav</Voice>
</Sounds>
XML

cat > "$out/music.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<Musics>
	<Music name="m_menu" volume="0.7">m_menu.ogg</Music>
	<Music name="m_game_1" volume="0.6">m_game_1.ogg</Music>
	<Music name="m_game_2" volume="0.6">m_game_2.ogg</Music>
	<PlayLists crossfade="0.5">
		<List id="menu">
			<Item name="m_menu"/>
		</List>
		<List id="game" type="SHUFFLE">
			<Item name="m_game_1" min="1" max="2"/>
			<Item name="m_game_2" min="1" max="3"/>
		</List>
	</PlayLists>
</Musics>
XML

ls -l "$out"

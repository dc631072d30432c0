#!/usr/bin/env bash
# Sourced by the smoke runs: copy_program_folder <built programs> <folder>
# makes a copy of the program folder to run the game from. Pictures and
# object files are only read, so they are linked; the programs and the
# settings, which the game writes, are copied.
copy_program_folder() {
  local bin="$1" work="$2" name
  cp "$bin/Tolmaric" "$bin/libtolmaric_audio.so" "$work/"
  for name in Data objects; do
    if [ -e "$bin/$name" ]; then ln -s "$bin/$name" "$work/$name"; fi
  done
  if [ -d "$bin/Settings" ]; then cp -r "$bin/Settings" "$work/"; fi
  if [ -f "$bin/options.ini" ]; then cp "$bin/options.ini" "$work/"; fi
  return 0
}

# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that run the real program: the desktop's URL opener (xdg-open, which the
# program runs to open an address) is replaced by a recorder, so that no browser starts and the
# script sees every address the program asked the desktop to open, and what the opener was given.
#   record_opened_urls DIRECTORY   puts DIRECTORY/bin first in PATH. Each opening afterwards
#                                  appends its arguments to DIRECTORY/opened, one opening a line;
#                                  writes its arguments, then its environment, NUL-separated, to
#                                  DIRECTORY/opening-N (N counts from 1), whole once it is there;
#                                  and leaves a file opener-was-here in $XDG_RUNTIME_DIR, if set,
#                                  as a browser leaves its own files there

record_opened_urls() {
  local directory=$1
  mkdir -p "$directory/bin"
  cat > "$directory/bin/xdg-open" <<RECORDER
#!/bin/sh
[ -z "\${XDG_RUNTIME_DIR-}" ] || touch "\$XDG_RUNTIME_DIR/opener-was-here" 2>/dev/null
n=1
while [ -e "$directory/opening-\$n" ]; do n=\$((n + 1)); done
{ printf '%s\0' "\$#" "\$@"; env -0; } > "$directory/opening-\$n.part"
mv "$directory/opening-\$n.part" "$directory/opening-\$n"
printf '%s\n' "\$*" >> "$directory/opened"
RECORDER
  chmod +x "$directory/bin/xdg-open"
  export PATH=$directory/bin:$PATH
}

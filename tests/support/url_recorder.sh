# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that run the real program: the desktop's URL opener (xdg-open, which Qt
# runs to open an address) is replaced by a recorder, so that no browser starts and the script sees
# every address the program asked the desktop to open.
#   record_opened_urls DIRECTORY   puts DIRECTORY/bin first in PATH; each address opened afterwards
#                                  is appended to DIRECTORY/opened, one a line

record_opened_urls() {
  local directory=$1
  mkdir -p "$directory/bin"
  cat > "$directory/bin/xdg-open" <<RECORDER
#!/bin/sh
printf '%s\n' "\$*" >> "$directory/opened"
RECORDER
  chmod +x "$directory/bin/xdg-open"
  export PATH=$directory/bin:$PATH
}

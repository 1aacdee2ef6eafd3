#!/usr/bin/env bash
# Fails when the product's sources hold a mutable variable at namespace scope that is not
# named below: the program's data lives in objects the application owns and hands on (see
# the README's "Who owns what"). Each name that stays says why.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

allowed=(
  # Written or read by signal handlers, which have no context to reach an object through.
  os/termination_signals.cpp:received
  os/resize_signal.cpp:resized
  os/crash_release.cpp:devices
  os/crash_release.cpp:terminal
  # The one application-context pointer: how an exchange tells the operator.
  serial/exchange_reporter.cpp:current
  # The port dialog's record, for the whole run like the records the application holds.
  app/port_selection.cpp:PortSelection
  # Windows are built deep in the library's callbacks, which carry no context to the link:
  # the console sets its link's trace here once at start, for "out of memory" lines.
  ui/out_of_memory.cpp:outOfMemoryTrace
  # The toolkit's side of the terminal, reached from the library's callbacks.
  app/keyboard_input.cpp:knownCodes
  app/keyboard_input.cpp:knownSequences
  app/keyboard_input.cpp:heldInput
  app/keyboard_input.cpp:heldTail
  app/keyboard_input.cpp:stopPressAt
  app/keyboard_input.cpp:stopShownAt
  app/keyboard_input.cpp:stopTurnAction
  app/keyboard_input.cpp:loneEscapeAt
  # The library's key wait, replaced by the program's, is called with no context.
  app/key_wait.cpp:heldKeyTimedOut
  app/key_wait.cpp:passDue
  app/themes.cpp:installed
  app/themes.cpp:highContrastPreferred
  # The Linux console's font, read once at start; widgets ask it as they draw.
  ui/terminal_glyph.cpp:linuxConsoleFont
  app/console_app.cpp:reporter
  app/help/open_help.cpp:helpFileCache
  serial/stop_watch.cpp:watcher
  serial/stop_watch.cpp:placeSet
  serial/stop_watch.cpp:place
  serial/stop_watch.cpp:onKept
  serial/stop_watch.cpp:owed
)

# A definition at column 0 that ends in ';' and is no declaration of a function, type or
# constant; template arguments are taken out first, so std::function<void()> reads plainly.
found=$(git ls-files 'app/*.cpp' 'data/*.cpp' 'editors/*.cpp' 'manual/*.cpp' 'os/*.cpp' \
    'serial/*.cpp' 'ui/*.cpp' | xargs awk '
  /^(constexpr|const |static const|static_assert|using|namespace|typedef|template|struct|class|enum|extern "C"|return|#|\/\/|\}|[[:space:]])/ { next }
  /;[[:space:]]*(\/\/.*)?$/ {
    line = $0
    sub(/[[:space:]]*\/\/.*$/, "", line)
    while (line ~ /<[^<>]*>/) gsub(/<[^<>]*>/, "", line)
    sub(/[[:space:]]*(=.*|\{.*)?;$/, "", line)
    sub(/(\[[^]]*\])+$/, "", line)
    if (line ~ /\(/) next
    n = split(line, words, /[[:space:]*&]+/)
    if (n >= 2) print FILENAME ":" words[n]
  }')

status=0
for entry in $found; do
  if [[ " ${allowed[*]} " != *" $entry "* ]]; then
    echo "${entry%%:*}: ${entry#*:} is a mutable global; give it an owner" >&2
    status=1
  fi
done
if [ "$status" -eq 0 ]; then
  echo "Globals: none outside the $(wc -w <<<"${allowed[*]}") named ones."
fi
exit "$status"

# Sourced by the benchmark scripts: the resident memory of a converter and of
# the offices below it, in MiB. Processes may end between a listing and a
# look: that is never an error.

# Resident MiB of one process, 0 when it is gone.
resident_mib() { # PID
  awk '/^VmRSS:/ { printf "%d", $2 / 1024; found = 1 } END { if (!found) print 0 }' "/proc/$1/status" 2>/dev/null || echo 0
}

# The soffice.bin processes started by PID (its children or grandchildren).
offices_of() { # PID
  local office parent
  for office in $(pgrep -x soffice.bin || true); do
    parent=$(ps -o ppid= -p "$office" | tr -d ' ') || continue
    if [ "$parent" = "$1" ] || [ "$(ps -o ppid= -p "$parent" 2>/dev/null | tr -d ' ' || true)" = "$1" ]; then
      echo "$office"
    fi
  done
}

# Resident MiB of every office of PID together.
offices_mib() { # PID
  local total=0 office
  for office in $(offices_of "$1"); do
    total=$((total + $(resident_mib "$office")))
  done
  echo "$total"
}

# A private copy of a program folder whose set.ini holds the given lines.
program_with_settings() { # FOLDER SOURCE_BIN SETTING_LINE...
  local folder=$1 source=$2
  shift 2
  cp -r "$source" "$folder"
  {
    printf '[Tarnwick\\Qarvo Document Converter COM]\r\n'
    printf '%s\r\n' "$@"
  } >"$folder/set.ini"
}

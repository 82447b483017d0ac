#!/usr/bin/env bash
# Converts the documents of a folder through the converter's D-Bus service,
# starting the converter when it does not run. The answer is empty when every
# file converted, else the error lines.
#   convert-folder.sh SOURCE [DESTINATION] [FORMAT] [SUBFOLDERS]
# SOURCE is a folder, optionally followed by a file name or mask; DESTINATION
# is empty for beside the sources; FORMAT is a format number (-1 is PDF);
# SUBFOLDERS is 1 to search sub-folders.
set -euo pipefail
source=$1 destination=${2:-} format=${3:--1} subfolders=${4:-0}
# A batch can take long: wait up to a day for the answer.
gdbus call --session --timeout 86400 \
  --dest qarvodocumentconverter.ConvertApplication \
  --object-path /ConvertApplication \
  --method qarvodocumentconverter.IConvertApplication.ConvertFolder \
  -- "$source" "$destination" "$format" "$subfolders" ""

#!/usr/bin/env bash
# Packs the program folder into the zip: the entries in a fixed order, with the commit's time and
# without the owner's or other extra attributes, so that every build of one commit gives the same
# bytes.
#   zip.sh PARENT FOLDER_NAME ZIP
set -euo pipefail
source "$(dirname "$0")/reproducible.sh"
parent=$1 name=$2 zip=$(realpath -m "$3")
settle "$parent/$name"
rm -f "$zip"
(cd "$parent" && find "$name" | sort | zip -q -X -9 -@ "$zip")

#!/usr/bin/env bash
# Installs whatever Debian packages from debian-packages.txt are missing. Idempotent: when
# everything is present it does nothing and needs no network.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
mapfile -t wanted < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$here/debian-packages.txt")
missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
SUDO=
[ "$(id -u)" -ne 0 ] && SUDO=sudo
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
# Device rules that let a desktop user open the tuning application's USB board.
rules="$here/70-tessaro-hid.rules"
if [ -f "$rules" ] && [ -d /etc/udev/rules.d ] && ! cmp -s "$rules" /etc/udev/rules.d/70-tessaro-hid.rules; then
  $SUDO install -m 0644 "$rules" /etc/udev/rules.d/ || true
fi

#!/bin/sh
# Stand-in for the program folder's clean-up script: records that it ran, beside itself.
echo ran >> "$(dirname "$0")/rm.sh.ran"

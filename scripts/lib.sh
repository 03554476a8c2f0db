# shellcheck shell=bash
# Shared by the project's scripts: each part is one job. The play command takes only the first
# two, what a player's build needs.
source "$(dirname "${BASH_SOURCE[0]}")/lib/packages.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/builds.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/cross.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/qt-features.sh"

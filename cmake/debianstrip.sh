#!/bin/sh
# Strips an installed program as Debian's dh_strip does: with the debugging
# symbols go the compilers' version comments and notes, which no user needs.
exec strip --remove-section=.comment --remove-section=.note "$@"

#!/bin/sh
# Strips a binary as Debian's own packaging tools do: besides the symbols, the compilers' version
# notes (.comment) and the .note section, which nothing reads at run time.
exec strip --remove-section=.comment --remove-section=.note --strip-unneeded "$@"

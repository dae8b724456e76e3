# Sourced by the build scripts from the clone's root: ccache shares the
# compiler's work between clones of the same sources (CI's fresh one and a
# developer's). It takes paths inside the clone as relative ones, and leaves
# the working folder out of its keys, which it would otherwise add to every
# compilation with debug information. The price: an object taken from the
# cache names the first clone's folder in its debug information, so a
# debugger finds the sources there (`directory` in gdb points it elsewhere).
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(pwd)}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"

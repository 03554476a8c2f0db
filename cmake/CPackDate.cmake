# Read by cpack with its configuration, before it packs anything: the archives' times are the
# last commit's, as the build was configured with it.
set(ENV{SOURCE_DATE_EPOCH} ${CPACK_VANTOREX_SOURCE_DATE_EPOCH})

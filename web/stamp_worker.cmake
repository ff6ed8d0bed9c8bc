# Writes the page's service worker from its template: the files it keeps (NAMES,
# comma-separated, in DIR) and a build id, the start of a digest of all of them.
#   cmake -DDIR=... -DNAMES=a,b -DTEMPLATE=service-worker.js.in -DOUT=... -P stamp_worker.cmake
string(REPLACE "," ";" names "${NAMES}")
set(digests "")
set(QTOD_CACHED_FILES "")
foreach(name ${names})
  file(SHA256 ${DIR}/${name} digest)
  string(APPEND digests "${name}:${digest}\n")
  string(APPEND QTOD_CACHED_FILES "  '${name}',\n")
endforeach()
string(SHA256 whole "${digests}")
string(SUBSTRING "${whole}" 0 16 QTOD_BUILD_ID)
configure_file(${TEMPLATE} ${OUT} @ONLY)

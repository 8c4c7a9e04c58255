# Run by the dist target: pack the files of the last commit as the source
# release OUT/NAME.tar.gz, everything under NAME/, with its SHA-256 sum
# beside it in the form CPack writes.
#
#   cmake -DGIT=... -DSOURCE_DIR=... -DOUT=... -DNAME=... -P dist.cmake
#
# git archive gives every entry the time of the commit and root as its
# owner, and records the commit's id in the tar header (git
# get-tar-commit-id reads it back); gzip -n leaves out a name and a time
# of its own, so that packing one commit in any clone gives the same
# bytes.  Modes are the usual ones, not git's default of group-writable,
# and the command is named here so that no one's git configuration
# changes the bytes.
execute_process(
  COMMAND "${GIT}" -C "${SOURCE_DIR}" status --porcelain --untracked-files=no
  OUTPUT_VARIABLE changes)
if(changes)
  message(WARNING "What is not committed is not in ${NAME}.tar.gz:\n${changes}")
endif()

set(tarball "${OUT}/${NAME}.tar.gz")
execute_process(
  COMMAND "${GIT}" -C "${SOURCE_DIR}" -c tar.umask=022 -c "tar.tar.gz.command=gzip -cn"
          archive --format=tar.gz "--prefix=${NAME}/" -o "${tarball}.part" HEAD
  COMMAND_ERROR_IS_FATAL ANY)
file(RENAME "${tarball}.part" "${tarball}")
file(SHA256 "${tarball}" sum)
file(WRITE "${tarball}.sha256" "${sum}  ${NAME}.tar.gz\n")
message(STATUS "${tarball}")

# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DHELP2MAN=... -DGZIP=... -DPROGRAM=... -DNAME=... -DINCLUDE=...
#       [-DHELP_OPTION=...] -DDATE=YYYY-MM-DD -DOUTPUT=page.1 -P ManualPage.cmake
# Writes the manual page of PROGRAM from its --help and --version with
# help2man, dated with the release (not the day of the build, so that the page
# is the same in every build), and page.1.gz beside it as Debian installs it.
if(NOT HELP_OPTION)
  set(HELP_OPTION --help)
endif()
execute_process(
  COMMAND ${HELP2MAN} --no-info --help-option=${HELP_OPTION} --name ${NAME} --include ${INCLUDE}
          --output ${OUTPUT} ${PROGRAM}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "help2man failed for ${PROGRAM}")
endif()
file(READ ${OUTPUT} page)
string(REGEX REPLACE "(\n\\.TH [^\n]* \"[0-9]+\") \"[^\"]*\"" "\\1 \"${DATE}\"" page "${page}")
file(WRITE ${OUTPUT} "${page}")
execute_process(COMMAND ${GZIP} -9 -n -f -k ${OUTPUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "gzip failed for ${OUTPUT}")
endif()

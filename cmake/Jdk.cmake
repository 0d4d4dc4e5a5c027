# The JDK of the javac on PATH: its JNI headers (the core exports the shell's entry points) and
# its tools (the bridge test compiles and runs a Java shell).
find_program(LANTERNA_JAVAC javac REQUIRED)
find_program(LANTERNA_JAVA java REQUIRED)
file(REAL_PATH ${LANTERNA_JAVAC} javac_real)
get_filename_component(jdk_home ${javac_real} DIRECTORY)
get_filename_component(jdk_home ${jdk_home} DIRECTORY)
find_path(LANTERNA_JNI_INCLUDE jni.h PATHS ${jdk_home}/include NO_DEFAULT_PATH REQUIRED)
find_path(LANTERNA_JNI_MD_INCLUDE jni_md.h PATHS ${jdk_home}/include/linux NO_DEFAULT_PATH REQUIRED)
set(LANTERNA_JNI_INCLUDE_DIRS ${LANTERNA_JNI_INCLUDE} ${LANTERNA_JNI_MD_INCLUDE})

# Copies the sounds the site serves (the MP3 files of the build's manifest, in their folders)
# from FROM to TO; the build's WAV files and word lists stay behind.
file(GLOB_RECURSE sounds RELATIVE ${FROM} ${FROM}/*.mp3)
file(REMOVE_RECURSE ${TO})
foreach(sound ${sounds})
  get_filename_component(folder ${TO}/${sound} DIRECTORY)
  file(COPY ${FROM}/${sound} DESTINATION ${folder})
endforeach()

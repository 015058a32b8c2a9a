#pragma once

// A thread of ours is stuck inside the sound stack for good. The sound libraries' own clean-up
// at exit would wait for the locks it holds, so from now on the process ends without running
// it (output is flushed, the exit code kept). Saving is done before that point anyway.
void endWithoutSoundCleanUp();

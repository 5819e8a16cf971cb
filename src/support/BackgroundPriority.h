#pragma once
// Work in the background (analyses of listed files, reading the next input
// ahead) gives way to what the user waits for: the calling thread, and every
// child process it starts from then on, runs at a lower scheduling priority.
// Called at the start of each background task; cheap after the first call
// on a thread.
void LowerThisThreadsPriority();

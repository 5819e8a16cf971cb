#pragma once
// The encoder settings a run starts from, for the program's start-up and for
// the switches that report without windows (--plan): every box filled from
// the shipped lists and set to its default, then the previous run's settings
// (the last-session profile) when there are any.
struct TAppParams;
struct TEncoderControls;

// Reads the list files into Params (output folders, value lists) on the way.
void LoadStartingControls(TEncoderControls& Controls, TAppParams& Params);

// The registration hook of this folder: the creators of the object kinds
// whose classes live in src/answers go into the object factory's tag table
// here, so the problem model never names an answer class. Each new answer
// kind adds one line to InitAnswerKinds.
#pragma once

// Registers the creator of every answer kind built in this folder ("field",
// and each later answer object). A kind that already has a creator keeps it
// (a test's stand-in registered first stays). Safe to call more than once.
// Called by the library's start-up and the test mains, after the problem
// model's own kinds (InitProblemObjectKinds).
void InitAnswerKinds();

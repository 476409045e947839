#pragma once

// Ends the application's event loop normally (QCoreApplication::quit) when the process is asked to
// terminate (SIGTERM, SIGINT, SIGHUP on Linux), so the usual clean-up runs: threads are joined, the
// pointer is released and files are complete. Call once, after the application object exists.
void QuitOnTerminationSignals();

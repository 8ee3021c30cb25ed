// The start script.

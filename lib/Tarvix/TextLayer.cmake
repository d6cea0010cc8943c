# The lower layer of lib/Tarvix: strings, paths, conversions, streams, files and the clipboard.
# No windows or dialogs here; the containers, the database and the file finder build on it.
# One source per class; list each new source of this layer here.
set(TARVIX_TEXT_SOURCES
	String.cpp
	StrArray.cpp
	Path.cpp
	StrCvt.cpp
	StrCvtException.cpp
	StrTok.cpp
	VerInfoReader.cpp
	Win32Exception.cpp
	RegistryException.cpp
	Stream.cpp
	StreamException.cpp
	File.cpp
	FileException.cpp
	SafeFile.cpp
	Buffer.cpp
	MemStream.cpp
	MemStreamException.cpp
	Clipboard.cpp
	TextPieces.cpp
	TextBuffer.cpp
	UndoList.cpp
	SqlLexer.cpp
	TextClusters.cpp
)

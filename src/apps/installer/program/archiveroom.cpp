// Room for a second signature header of the appended archive, so that archive readers open the
// whole program file and not only the part after the marker. libarchive looks for the signature of
// an archive appended to a program only between 0x27000 and 0x60000 bytes from its start, and 7z
// only in the first 8 MB; the program alone is larger than both. A note sits in the program's first
// page, so its contents span that range. The packing step writes the header into the contents and
// leaves the note's own fields alone; the program never reads them.
asm(R"(
    .pushsection .note.kavrel.archive, "a", @note
    .balign 4
    .long 7
    .long 0x28000
    .long 1
    .asciz "Kavrel"
    .balign 4
    .skip 0x28000
    .popsection
)");

"""Usage: embed.py DOCUMENT OUTPUT. Writes the source file behind embeddeddocument.h."""

import pathlib
import sys
import textwrap
import zlib

document = pathlib.Path(sys.argv[1]).read_bytes()
numbers = textwrap.fill(", ".join(str(byte) for byte in zlib.compress(document, 9)), 100)

pathlib.Path(sys.argv[2]).write_text(f"""\
#include "tamlin/definitions/embeddeddocument.h"

static const unsigned char bytes[] = {{
{numbers}}};

const std::span<const unsigned char> tamlin::kCompressedDefinitions(bytes);
const std::size_t tamlin::kDefinitionsSize = {len(document)};
""")

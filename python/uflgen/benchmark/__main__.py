"""python3 -m uflgen.benchmark: the same as uflgen-benchmark."""

import sys

from .command_line import main

sys.exit(main())

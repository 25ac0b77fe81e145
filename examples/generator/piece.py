"""What each piece module makes: the file's name in the pack, its content (the picture or text
itself) and the SAUCE record that follows it, or None for the piece that has none. Every record
credits the same group, so a user who tags a new file after showing one of these gets it too."""

from dataclasses import dataclass
from typing import Optional

from sauce import Record

GROUP = "Kolvare developers"


@dataclass(frozen=True)
class Piece:
    file_name: str
    content: bytes
    record: Optional[Record]

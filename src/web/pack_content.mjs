// The content as the page carries it: every file of the content folder, the
// JSON files without the whitespace between their tokens (strings, numbers and
// the order of keys exactly as written), the others as they are. A JSON file
// that does not parse stops the packing, named.
//
//   node pack_content.mjs CONTENT_DIR OUT_DIR
import { mkdirSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { dirname, join, relative } from "node:path";
import { pathToFileURL } from "node:url";

// The JSON text less the spaces, tabs and line ends outside its strings.
export function minifyJson(text) {
  let out = "";
  let from = 0;   // the start of the text not yet copied
  let inString = false;
  for (let i = 0; i < text.length; ++i) {
    const c = text[i];
    if (inString) {
      if (c === "\\") ++i;
      else if (c === '"') inString = false;
    } else if (c === '"') {
      inString = true;
    } else if (c === " " || c === "\t" || c === "\n" || c === "\r") {
      out += text.slice(from, i);
      from = i + 1;
    }
  }
  return out + text.slice(from);
}

function pack(contentDir, outDir) {
  rmSync(outDir, { recursive: true, force: true });
  for (const name of readdirSync(contentDir, { recursive: true })) {
    const from = join(contentDir, name);
    if (!statSync(from).isFile()) continue;
    const to = join(outDir, relative(contentDir, from));
    mkdirSync(dirname(to), { recursive: true });
    const bytes = readFileSync(from);
    if (!name.endsWith(".json")) {
      writeFileSync(to, bytes);
      continue;
    }
    const text = bytes.toString("utf8");
    try {
      JSON.parse(text);
    } catch (error) {
      throw new Error(`${from}: not JSON: ${error.message}`);
    }
    writeFileSync(to, minifyJson(text));
  }
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [contentDir, outDir] = process.argv.slice(2);
  if (!contentDir || !outDir) {
    console.error("usage: node pack_content.mjs CONTENT_DIR OUT_DIR");
    process.exit(2);
  }
  try {
    pack(contentDir, outDir);
  } catch (error) {
    console.error("pack_content: " + error.message);
    process.exit(1);
  }
}

// Rust's plist crate as a peer in one process: a property list to its tree and back, XML to XML
// or, with --binary, binary to binary, written to standard output.
use std::io::Write;

fn main() {
    let args: Vec<String> = std::env::args().collect();
    let binary = args.len() == 3 && args[1] == "--binary";
    if args.len() != 2 && !binary {
        eprintln!("usage: peer_rust_plist [--binary] FILE");
        std::process::exit(2);
    }
    let value = plist::Value::from_file(&args[args.len() - 1]).unwrap_or_else(|e| {
        eprintln!("{}", e);
        std::process::exit(1)
    });
    let mut out = Vec::new();
    let written = if binary { value.to_writer_binary(&mut out) } else { value.to_writer_xml(&mut out) };
    written.unwrap_or_else(|e| {
        eprintln!("{}", e);
        std::process::exit(1)
    });
    std::io::stdout().write_all(&out).unwrap();
}
